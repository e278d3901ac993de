// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessguard.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QVersionNumber>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcAccess, "vazevuz.access")

// Where Qt's bridge puts itself: the connection it names, and the tree of
// paths its adaptor answers for, one path per accessible object.
constexpr QLatin1StringView connectionName("a11y");
constexpr QLatin1StringView treePath("/org/a11y/atspi/accessible");
constexpr QLatin1StringView rootPath("/org/a11y/atspi/accessible/root");
constexpr QLatin1StringView objectPrefix("/org/a11y/atspi/accessible/");
// The bridge's other objects there: the cache of the tree, and the device
// event controller.
constexpr QLatin1StringView cachePath("/org/a11y/atspi/cache");
constexpr QLatin1StringView controllerPath("/org/a11y/atspi/registry/deviceeventcontroller");
// Who keeps the accessibility bus, on the session bus.
constexpr QLatin1StringView launcherService("org.a11y.Bus");

constexpr QLatin1StringView propertiesInterface("org.freedesktop.DBus.Properties");
constexpr QLatin1StringView introspectableInterface("org.freedesktop.DBus.Introspectable");
constexpr QLatin1StringView accessibleInterface("org.a11y.atspi.Accessible");
constexpr QLatin1StringView applicationInterface("org.a11y.atspi.Application");
constexpr QLatin1StringView componentInterface("org.a11y.atspi.Component");
constexpr QLatin1StringView actionInterface("org.a11y.atspi.Action");
constexpr QLatin1StringView textInterface("org.a11y.atspi.Text");
constexpr QLatin1StringView editableTextInterface("org.a11y.atspi.EditableText");

// Whether a call only reads or changes what the user sees.
enum class Effect {
    Reads,
    Acts
};

// The first minor release of Qt 6 whose bridge has a method or property:
// Qt 6.8's has a few that 6.4's would take for others.
constexpr int since64 = 4;
constexpr int since68 = 8;

struct Method {
    QLatin1StringView interface;
    QLatin1StringView member;
    // The arguments the bridge reads, and no others.
    QLatin1StringView signature;
    Effect effect;
    int since = since64;
};

using namespace Qt::StringLiterals;

// Every method the bridges of Qt 6.4 and 6.8 handle on the interfaces that
// the program's objects have. They handle no value, selection or table: no
// control of the program has one.
constexpr std::array methods{
    Method{accessibleInterface, "GetRole"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetRoleName"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetLocalizedRoleName"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetChildAtIndex"_L1, "i"_L1, Effect::Reads},
    Method{accessibleInterface, "GetChildren"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetIndexInParent"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetInterfaces"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetState"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetAttributes"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetRelationSet"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetApplication"_L1, ""_L1, Effect::Reads},
    Method{accessibleInterface, "GetAccessibleId"_L1, ""_L1, Effect::Reads, since68},
    Method{applicationInterface, "GetLocale"_L1, "u"_L1, Effect::Reads},
    Method{componentInterface, "Contains"_L1, "iiu"_L1, Effect::Reads},
    Method{componentInterface, "GetAccessibleAtPoint"_L1, "iiu"_L1, Effect::Reads},
    Method{componentInterface, "GetExtents"_L1, "u"_L1, Effect::Reads},
    Method{componentInterface, "GetPosition"_L1, "u"_L1, Effect::Reads},
    Method{componentInterface, "GetSize"_L1, ""_L1, Effect::Reads},
    Method{componentInterface, "GetLayer"_L1, ""_L1, Effect::Reads},
    Method{componentInterface, "GetMDIZOrder"_L1, ""_L1, Effect::Reads},
    Method{componentInterface, "GetAlpha"_L1, ""_L1, Effect::Reads},
    Method{componentInterface, "GrabFocus"_L1, ""_L1, Effect::Acts},
    // Qt moves no window for a screen reader: these only say so.
    Method{componentInterface, "SetExtents"_L1, "iiiiu"_L1, Effect::Reads},
    Method{componentInterface, "SetPosition"_L1, "iiu"_L1, Effect::Reads},
    Method{componentInterface, "SetSize"_L1, "ii"_L1, Effect::Reads},
    Method{actionInterface, "GetActions"_L1, ""_L1, Effect::Reads},
    Method{actionInterface, "GetName"_L1, "i"_L1, Effect::Reads},
    Method{actionInterface, "GetDescription"_L1, "i"_L1, Effect::Reads},
    Method{actionInterface, "GetKeyBinding"_L1, "i"_L1, Effect::Reads},
    Method{actionInterface, "DoAction"_L1, "i"_L1, Effect::Acts},
    Method{textInterface, "GetText"_L1, "ii"_L1, Effect::Reads},
    Method{textInterface, "GetCharacterAtOffset"_L1, "i"_L1, Effect::Reads},
    Method{textInterface, "GetCharacterExtents"_L1, "iu"_L1, Effect::Reads},
    Method{textInterface, "GetRangeExtents"_L1, "iiu"_L1, Effect::Reads},
    Method{textInterface, "GetOffsetAtPoint"_L1, "iiu"_L1, Effect::Reads},
    Method{textInterface, "GetBoundedRanges"_L1, "iiiiuuu"_L1, Effect::Reads},
    Method{textInterface, "GetTextAtOffset"_L1, "iu"_L1, Effect::Reads},
    Method{textInterface, "GetTextBeforeOffset"_L1, "iu"_L1, Effect::Reads},
    Method{textInterface, "GetTextAfterOffset"_L1, "iu"_L1, Effect::Reads},
    Method{textInterface, "GetStringAtOffset"_L1, "iu"_L1, Effect::Reads, since68},
    Method{textInterface, "GetAttributeRun"_L1, "ib"_L1, Effect::Reads},
    Method{textInterface, "GetAttributes"_L1, "i"_L1, Effect::Reads},
    Method{textInterface, "GetAttributeValue"_L1, "is"_L1, Effect::Reads},
    Method{textInterface, "GetDefaultAttributes"_L1, ""_L1, Effect::Reads},
    Method{textInterface, "GetDefaultAttributeSet"_L1, ""_L1, Effect::Reads},
    Method{textInterface, "GetNSelections"_L1, ""_L1, Effect::Reads},
    Method{textInterface, "GetSelection"_L1, "i"_L1, Effect::Reads},
    Method{textInterface, "SetCaretOffset"_L1, "i"_L1, Effect::Acts},
    Method{textInterface, "SetSelection"_L1, "iii"_L1, Effect::Acts},
    Method{textInterface, "AddSelection"_L1, "ii"_L1, Effect::Acts},
    Method{textInterface, "RemoveSelection"_L1, "i"_L1, Effect::Acts},
    Method{textInterface, "ScrollSubstringTo"_L1, "iiu"_L1, Effect::Acts, since68},
    Method{editableTextInterface, "CopyText"_L1, "ii"_L1, Effect::Reads},
    Method{editableTextInterface, "CutText"_L1, "ii"_L1, Effect::Acts},
    Method{editableTextInterface, "DeleteText"_L1, "ii"_L1, Effect::Acts},
    Method{editableTextInterface, "InsertText"_L1, "isi"_L1, Effect::Acts},
    Method{editableTextInterface, "PasteText"_L1, "i"_L1, Effect::Acts},
    Method{editableTextInterface, "SetTextContents"_L1, "s"_L1, Effect::Acts},
};

struct Property {
    QLatin1StringView interface;
    QLatin1StringView name;
    int since = since64;
};

// The properties the bridge really has. It reads any other name as a
// method called with the wrong arguments.
constexpr std::array properties{
    Property{accessibleInterface, "Name"_L1},
    Property{accessibleInterface, "Description"_L1},
    Property{accessibleInterface, "HelpText"_L1, since68},
    Property{accessibleInterface, "Parent"_L1},
    Property{accessibleInterface, "ChildCount"_L1},
    Property{applicationInterface, "ToolkitName"_L1},
    Property{applicationInterface, "Version"_L1},
    Property{applicationInterface, "Id"_L1},
    Property{actionInterface, "NActions"_L1},
    Property{textInterface, "CharacterCount"_L1},
    Property{textInterface, "CaretOffset"_L1},
};

// Whether the running Qt's bridge has what came in the release given.
bool inBridge(int since)
{
    static const int minor = QLibraryInfo::version().minorVersion();
    return minor >= since;
}

const Method *findMethod(const QString &interface, const QString &member)
{
    const auto found = std::find_if(methods.begin(), methods.end(), [&](const Method &method) {
        return method.interface == interface && method.member == member && inBridge(method.since);
    });
    return found == methods.end() ? nullptr : &*found;
}

bool isProperty(const QString &interface, const QString &name)
{
    return std::any_of(properties.begin(), properties.end(), [&](const Property &property) {
        return property.interface == interface && property.name == name && inBridge(property.since);
    });
}

bool isKnownInterface(const QString &interface)
{
    return std::any_of(methods.begin(), methods.end(), [&](const Method &method) { return method.interface == interface; })
        || interface == applicationInterface;
}

// The interfaces the bridge gives an object, as it lists them to a client.
bool has(QAccessibleInterface *object, const QString &interface)
{
    if (interface == accessibleInterface)
        return true;
    if (interface == applicationInterface)
        return object->role() == QAccessible::Application;
    if (interface == componentInterface) {
        const QAccessible::Role role = object->role();
        return (object->object() && object->object()->isWidgetType()) || !object->rect().isEmpty()
            || role == QAccessible::ListItem || role == QAccessible::Cell || role == QAccessible::TreeItem
            || role == QAccessible::Row;
    }
    if (interface == actionInterface)
        return object->actionInterface() || object->valueInterface();
    if (interface == textInterface)
        return object->textInterface();
    if (interface == editableTextInterface)
        return object->editableTextInterface();
    return false;
}

// The object a path names, as the bridge finds it.
QAccessibleInterface *objectAt(const QString &path)
{
    if (path == rootPath)
        return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(objectPrefix))
        return nullptr;
    bool isNumber = false;
    const QAccessible::Id id = QStringView(path).sliced(objectPrefix.size()).toUInt(&isNumber);
    QAccessibleInterface *object = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
    return object && object->isValid() ? object : nullptr;
}

// --- ranges ---------------------------------------------------------------

// The coordinate frames of AT-SPI: the screen, the window, the parent.
constexpr uint coordinateFrames = 3;
// Its text boundaries, from one character to the end of a line.
constexpr uint textBoundaries = 7;
// Its granularities, from a character to a paragraph.
constexpr uint textGranularities = 5;
// Where a text may be scrolled to, from the top left corner to anywhere.
constexpr uint scrollTypes = 7;
// Its clipping rules, from none to both directions.
constexpr uint clipRules = 4;

bool within(int value, int first, int last)
{
    return value >= first && value <= last;
}

bool splitsPair(const QString &text, int length)
{
    return length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate();
}

// The same for a text: offsets from its start to its end, an end of -1 for
// "to the end" where AT-SPI allows it, and no range that runs backwards.
std::optional<QString> outOfText(QAccessibleInterface *object, const Method &method, const QVariantList &arguments)
{
    const QAccessibleTextInterface *text = object->textInterface();
    const int count = text ? text->characterCount() : int(object->text(QAccessible::Value).size());
    const auto number = [&](int at) { return arguments.at(at).toInt(); };
    const auto unsignedAt = [&](int at) { return arguments.at(at).toUInt(); };
    const auto offset = [&](int at) { return within(number(at), 0, count); };
    const auto range = [&](int at, bool toTheEnd) {
        const int start = number(at);
        const int end = toTheEnd && number(at + 1) == -1 ? count : number(at + 1);
        return within(start, 0, count) && within(end, start, count);
    };
    const QLatin1StringView member = method.member;
    bool fits = true;
    if (member == "GetText"_L1)
        fits = range(0, true);
    else if (member == "GetRangeExtents"_L1)
        fits = range(0, true) && unsignedAt(2) < coordinateFrames;
    else if (member == "GetCharacterExtents"_L1)
        fits = offset(0) && unsignedAt(1) < coordinateFrames;
    else if (member == "GetOffsetAtPoint"_L1)
        fits = unsignedAt(2) < coordinateFrames;
    else if (member == "GetBoundedRanges"_L1)
        fits = number(2) >= 0 && number(3) >= 0 && unsignedAt(4) < coordinateFrames && unsignedAt(5) < clipRules
            && unsignedAt(6) < clipRules;
    else if (member == "GetTextAtOffset"_L1 || member == "GetTextBeforeOffset"_L1 || member == "GetTextAfterOffset"_L1)
        fits = offset(0) && unsignedAt(1) < textBoundaries;
    else if (member == "GetStringAtOffset"_L1)
        fits = offset(0) && unsignedAt(1) < textGranularities;
    else if (member == "ScrollSubstringTo"_L1)
        fits = range(0, false) && unsignedAt(2) < scrollTypes;
    else if (member == "GetCharacterAtOffset"_L1 || member == "GetAttributes"_L1 || member == "GetAttributeRun"_L1
             || member == "GetAttributeValue"_L1 || member == "SetCaretOffset"_L1 || member == "PasteText"_L1)
        fits = offset(0);
    else if (member == "GetSelection"_L1)
        fits = within(number(0), 0, std::max(text ? text->selectionCount() : 0, 1) - 1);
    else if (member == "RemoveSelection"_L1)
        fits = within(number(0), 0, (text ? text->selectionCount() : 0) - 1);
    else if (member == "SetSelection"_L1)
        fits = within(number(0), 0, text ? text->selectionCount() : 0) && range(1, false);
    else if (member == "AddSelection"_L1 || member == "CopyText"_L1 || member == "CutText"_L1 || member == "DeleteText"_L1)
        fits = range(0, false);
    else if (member == "InsertText"_L1) {
        // The bridge keeps this many UTF-16 units of the text, however many
        // there are.
        const QString inserted = arguments.at(1).toString();
        const int length = number(2);
        fits = offset(0) && within(length, 0, int(inserted.size())) && !splitsPair(inserted, length);
    }
    if (fits)
        return std::nullopt;
    return u"offsets out of the text's range"_s;
}

// Why the arguments of a call that has the right signature are out of the
// object's range; nothing when they are within it.
std::optional<QString> outOfRange(QAccessibleInterface *object, const Method &method, const QVariantList &arguments)
{
    const auto number = [&](int at) { return arguments.at(at).toInt(); };
    const auto frame = [&](int at) -> std::optional<QString> {
        if (arguments.at(at).toUInt() >= coordinateFrames)
            return u"unknown coordinate frame"_s;
        return std::nullopt;
    };
    const QLatin1StringView member = method.member;
    if (method.interface == accessibleInterface && member == "GetChildAtIndex"_L1) {
        if (!within(number(0), 0, object->childCount() - 1))
            return u"no child at this index"_s;
    } else if (method.interface == componentInterface) {
        if (member == "Contains"_L1 || member == "GetAccessibleAtPoint"_L1 || member == "SetPosition"_L1)
            return frame(2);
        if (member == "GetExtents"_L1 || member == "GetPosition"_L1)
            return frame(0);
        if (member == "SetExtents"_L1)
            return frame(4);
    } else if (method.interface == actionInterface && method.signature == "i"_L1) {
        const QAccessibleActionInterface *actions = object->actionInterface();
        if (!within(number(0), 0, actions ? int(actions->actionNames().size()) - 1 : -1))
            return u"no action at this index"_s;
    } else if (method.interface == textInterface || method.interface == editableTextInterface) {
        return outOfText(object, method, arguments);
    }
    return std::nullopt;
}

// A control that no click could reach, which no call may act on either: one
// in a hidden window, a disabled one, or one in a window that a modal dialog
// blocks.
bool outOfReach(QAccessibleInterface *object)
{
    const auto *widget = qobject_cast<QWidget *>(object->object());
    if (!widget)
        return false;
    if (!widget->isVisible() || !widget->isEnabled())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    for (const QWidget *window = widget->window(); modal && window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == modal)
            return false;
    }
    return modal != nullptr;
}

// --- the guard ------------------------------------------------------------

class AccessGuard : public QDBusVirtualObject, public QAccessible::ActivationObserver
{
public:
    AccessGuard(bool checksCalls, bool rejoins, QObject *parent)
        : QDBusVirtualObject(parent)
        , m_checksCalls(checksCalls)
        , m_rejoins(rejoins)
    {
        QAccessible::installActivationObserver(this);
    }
    ~AccessGuard() override { QAccessible::removeActivationObserver(this); }
    AccessGuard(const AccessGuard &) = delete;
    AccessGuard &operator=(const AccessGuard &) = delete;

    void accessibilityActiveChanged(bool active) override
    {
        // The bridge turns active before it puts its adaptor on the bus and
        // makes itself known to the registry, in the same turn of the event
        // loop. Whatever call then comes in is queued behind this one, so
        // the guard stands in front before the adaptor takes any call.
        if (active)
            QMetaObject::invokeMethod(this, &AccessGuard::takeOver, Qt::QueuedConnection);
    }

    // Takes the adaptor's place on the accessibility bus, passing on what
    // passes.
    void takeOver()
    {
        QDBusConnection bus(connectionName);
        QObject *registered = bus.isConnected() ? bus.objectRegisteredAt(treePath) : nullptr;
        if (registered == this || (registered && registered == m_adaptor))
            return;
        auto *adaptor = qobject_cast<QDBusVirtualObject *>(registered);
        if (!adaptor) {
            tellOnce("Qt's accessibility bridge is not on the connection and path the guard knows; it answers alone");
            return;
        }
        if (!m_checksCalls) {
            m_adaptor = adaptor;
            watchForNewBus();
            return;
        }
        bus.unregisterObject(treePath);
        if (!bus.registerVirtualObject(treePath, this, QDBusConnection::SubPath)) {
            bus.registerVirtualObject(treePath, adaptor, QDBusConnection::SubPath);
            tellOnce("the guard could not take the place of Qt's accessibility bridge; it answers alone");
            return;
        }
        m_adaptor = adaptor;
        watchForNewBus();
    }

    QString introspect(const QString &path) const override
    {
        return m_adaptor ? m_adaptor->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString interface = message.interface();
        // QtDBus answers it with introspect().
        if ((interface.isEmpty() || interface == introspectableInterface) && message.member() == "Introspect"_L1)
            return false;
        QAccessibleInterface *object = m_adaptor ? objectAt(message.path()) : nullptr;
        if (!object)
            return refuse(message, connection, QDBusError::UnknownObject, u"no accessible object at this path"_s);
        if (interface == propertiesInterface)
            return handleProperties(object, message, connection);
        const Method *method = findMethod(interface, message.member());
        if (!method) {
            return refuse(message, connection, isKnownInterface(interface) ? QDBusError::UnknownMethod : QDBusError::UnknownInterface,
                          u"no method %1 in %2"_s.arg(message.member(), interface));
        }
        if (!has(object, interface))
            return refuse(message, connection, QDBusError::UnknownInterface, u"the object has no interface %1"_s.arg(interface));
        if (message.signature() != method->signature) {
            return refuse(message, connection, QDBusError::InvalidArgs,
                          u"%1 takes (%2), not (%3)"_s.arg(message.member(), method->signature, message.signature()));
        }
        if (const std::optional<QString> why = outOfRange(object, *method, message.arguments()))
            return refuse(message, connection, QDBusError::InvalidArgs, *why);
        if (method->effect == Effect::Acts && outOfReach(object)) {
            // Every such method answers whether it did what it was asked.
            qCDebug(lcAccess) << "out of reach:" << message.member() << "at" << message.path();
            connection.send(message.createReply(false));
            return true;
        }
        return forward(message, connection);
    }

private:
    // An accessibility bus that comes back, after its launcher ended, has a
    // registry that knows nothing of the board, and Qt's bridge, already
    // joined, joins no bus again: the guard joins the new one for it.
    void watchForNewBus()
    {
        if (m_busWatcher || !m_rejoins)
            return;
        m_busWatcher = new QDBusServiceWatcher(launcherService, QDBusConnection::sessionBus(),
                                               QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_busWatcher, &QDBusServiceWatcher::serviceRegistered, this,
                [this] { callLauncher([this](const QString &address) { joinBus(address); }); });
    }

    // Asks the launcher for the accessibility bus's address, without
    // waiting.
    template<typename Then>
    void callLauncher(Then then)
    {
        const QDBusMessage ask = QDBusMessage::createMethodCall(launcherService, u"/org/a11y/bus"_s, launcherService,
                                                                u"GetAddress"_s);
        auto *call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [then](QDBusPendingCallWatcher *answered) {
            const QDBusPendingReply<QString> address = *answered;
            answered->deleteLater();
            if (address.isValid() && !address.value().isEmpty())
                then(address.value());
        });
    }

    // Moves the bridge's objects to the bus at the address, and tells that
    // bus's registry of the program.
public:
    // Qt's object that connects the bridge to the accessibility bus.
    void knowBridgeConnection(QObject *connection) { m_bridgeConnection = connection; }

    // Has Qt's object connect the bridge, now, to the bus the launcher
    // names.
    void connectBridge()
    {
        callLauncher([this](const QString &address) {
            if (m_bridgeConnection)
                QMetaObject::invokeMethod(m_bridgeConnection, "connectA11yBus", Q_ARG(QString, address));
        });
    }

private:
    void joinBus(const QString &address)
    {
        QDBusConnection old(connectionName);
        if (address.isEmpty() || old.isConnected() || !m_adaptor)
            return;
        QList<std::pair<QString, QObject *>> objects;
        for (const QLatin1StringView path : {cachePath, controllerPath}) {
            if (QObject *object = old.objectRegisteredAt(path))
                objects.append({path, object});
        }
        QDBusConnection::disconnectFromBus(connectionName);
        // Made by the bridge's own connection object where the guard knows
        // it, so that the bridge sends its events on the new bus too.
        if (m_bridgeConnection)
            QMetaObject::invokeMethod(m_bridgeConnection, "connectA11yBus", Q_ARG(QString, address));
        QDBusConnection bus = m_bridgeConnection ? QDBusConnection(connectionName)
                                                 : QDBusConnection::connectToBus(address, connectionName);
        if (!bus.isConnected()) {
            qCDebug(lcAccess) << "the new accessibility bus could not be joined:" << bus.lastError().message();
            return;
        }
        bus.registerVirtualObject(treePath, m_checksCalls ? static_cast<QDBusVirtualObject *>(this) : m_adaptor.data(),
                                  QDBusConnection::SubPath);
        for (const auto &[path, object] : std::as_const(objects))
            bus.registerObject(path, object, QDBusConnection::ExportAdaptors);
        const QString registry = u"org.a11y.atspi.Registry"_s;
        // The adaptor's own slots, by name, as the bridge connects them: it
        // sends an event only while some client listens for it.
        bus.connect(registry, u"/org/a11y/atspi/registry"_s, registry, u"EventListenerRegistered"_s, m_adaptor,
                    SLOT(eventListenerRegistered(QString, QString)));
        bus.connect(registry, u"/org/a11y/atspi/registry"_s, registry, u"EventListenerDeregistered"_s, m_adaptor,
                    SLOT(eventListenerDeregistered(QString, QString)));
        QDBusMessage embed = QDBusMessage::createMethodCall(registry, rootPath, u"org.a11y.atspi.Socket"_s,
                                                            u"Embed"_s);
        QDBusArgument root;
        root.beginStructure();
        root << bus.baseService() << QDBusObjectPath(rootPath);
        root.endStructure();
        embed << QVariant::fromValue(root);
        bus.asyncCall(embed);
        qCDebug(lcAccess) << "joined the accessibility bus again";
    }

private:
    bool handleProperties(QAccessibleInterface *object, const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString member = message.member();
        const QString signature = message.signature();
        const QVariantList arguments = message.arguments();
        if (member == "GetAll"_L1 && signature == "s"_L1)
            return getAll(object, arguments.at(0).toString(), message, connection);
        if (member == "Get"_L1 && signature == "ss"_L1) {
            const QString interface = arguments.at(0).toString();
            if (!has(object, interface))
                return refuse(message, connection, QDBusError::UnknownInterface, u"the object has no interface %1"_s.arg(interface));
            if (!isProperty(interface, arguments.at(1).toString()))
                return refuse(message, connection, QDBusError::UnknownProperty, u"no such property"_s);
            return forward(message, connection);
        }
        if (member == "Set"_L1 && signature == "ssv"_L1) {
            const QString interface = arguments.at(0).toString();
            const QString name = arguments.at(1).toString();
            if (!has(object, interface) || !isProperty(interface, name))
                return refuse(message, connection, QDBusError::UnknownProperty, u"no such property"_s);
            // The registry's number for the program is the one property
            // anybody may set.
            if (interface != applicationInterface || name != "Id"_L1)
                return refuse(message, connection, QDBusError::PropertyReadOnly, u"the property is read-only"_s);
            if (arguments.at(2).value<QDBusVariant>().variant().typeId() != QMetaType::Int)
                return refuse(message, connection, QDBusError::InvalidSignature, u"the id is a number (i)"_s);
            forward(message, connection);
            // The bridge keeps the number without answering.
            if (message.isReplyRequired())
                connection.send(message.createReply());
            return true;
        }
        if (member == "Get"_L1 || member == "Set"_L1 || member == "GetAll"_L1) {
            return refuse(message, connection, QDBusError::InvalidArgs,
                          u"%1 does not take (%2)"_s.arg(member, signature));
        }
        return refuse(message, connection, QDBusError::UnknownMethod, u"no method %1 in %2"_s.arg(member, propertiesInterface));
    }

    // Every property of the interface, each one read as a Get through the
    // guard, so that tools that list an object's properties see them all.
    bool getAll(QAccessibleInterface *object, const QString &interface, const QDBusMessage &message,
                const QDBusConnection &connection)
    {
        if (!has(object, interface))
            return refuse(message, connection, QDBusError::UnknownInterface, u"the object has no interface %1"_s.arg(interface));
        QVariantMap values;
        for (const Property &property : properties) {
            if (property.interface != interface || !inBridge(property.since))
                continue;
            QDBusMessage get = QDBusMessage::createMethodCall(connection.baseService(), message.path(),
                                                              propertiesInterface, u"Get"_s);
            get << interface << QString(property.name);
            // A call to the program's own connection is answered in place,
            // without going through the bus.
            const QDBusMessage answer = connection.call(get);
            if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
                return refuse(message, connection, QDBusError::Failed, u"%1 could not be read"_s.arg(property.name));
            values.insert(property.name, answer.arguments().constFirst().value<QDBusVariant>().variant());
        }
        connection.send(message.createReply(QVariant::fromValue(values)));
        return true;
    }

    bool forward(const QDBusMessage &message, const QDBusConnection &connection)
    {
        if (m_adaptor->handleMessage(message, connection))
            return true;
        return refuse(message, connection, QDBusError::UnknownMethod, u"the call was not handled"_s);
    }

    static bool refuse(const QDBusMessage &message, const QDBusConnection &connection, QDBusError::ErrorType error,
                       const QString &why)
    {
        qCDebug(lcAccess) << "refused" << message.interface() << message.member() << message.signature() << "at"
                          << message.path() << ":" << why;
        connection.send(message.createErrorReply(error, why));
        return true;
    }

    void tellOnce(const char *what)
    {
        if (!m_told)
            qCDebug(lcAccess) << what;
        m_told = true;
    }

    const bool m_checksCalls;
    const bool m_rejoins;
    QPointer<QDBusVirtualObject> m_adaptor;
    QDBusServiceWatcher *m_busWatcher = nullptr;
    QPointer<QObject> m_bridgeConnection;
    bool m_told = false;
};

// Until the first window is painted, the bridge does not join the
// accessibility bus: it would take its time, a good part of a hundredth of
// the start, with the board not yet on the screen. The bus's address, which
// the bridge asks the launcher for as it starts, reaches Qt's connection
// object as a queued call; before the first paint the hold takes it in its
// place and has the guard connect the bridge once the board is seen, after
// it lets it through. Either way the guard learns the object, to connect the
// bridge to a new bus later.
class FirstPaintHold : public QObject
{
public:
    explicit FirstPaintHold(AccessGuard &guard)
        : QObject(&guard)
        , m_guard(guard)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && isBridgeConnection(*watched)) {
            m_guard.knowBridgeConnection(watched);
            if (!m_painted) {
                m_held = true;
                return true;
            }
            finish();
            return false;
        }
        if (event->type() == QEvent::Paint && !m_releaseQueued) {
            // Queued: runs once the window's picture is finished and shown.
            m_releaseQueued = true;
            QMetaObject::invokeMethod(this, &FirstPaintHold::release, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The object Qt connects its bridge to the bus with: DBusConnection in
    // Qt 6.4, QAtSpiDBusConnection in 6.8 (dbusconnection_p.h), known by
    // the slot both have, which the guard calls.
    static bool isBridgeConnection(const QObject &object)
    {
        const QMetaObject *meta = object.metaObject();
        return meta->indexOfSlot("connectA11yBus(QString)") != -1 && meta->indexOfSignal("enabledChanged(bool)") != -1;
    }

    void release()
    {
        m_painted = true;
        if (!m_held)
            return;
        m_guard.connectBridge();
        finish();
    }

    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    AccessGuard &m_guard;
    bool m_releaseQueued = false;
    bool m_painted = false;
    bool m_held = false;
};

} // namespace

bool accessBridgeHas(AccessFault fault, const QVersionNumber &qt)
{
    if (qt.majorVersion() != 6)
        return false;
    const int minor = qt.minorVersion();
    switch (fault) {
    case AccessFault::UncheckedCalls:
    case AccessFault::NoRejoin:
        return minor == 4 || minor == 8;
    case AccessFault::StatusReadOnce:
        return minor == 4;
    }
    return false;
}

void keepReachableByScreenReaders()
{
    constexpr char alwaysOn[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    if (accessBridgeHas(AccessFault::StatusReadOnce, QLibraryInfo::version()) && !qEnvironmentVariableIsSet(alwaysOn))
        qputenv(alwaysOn, "1");
}

void guardAccessibility()
{
    const QVersionNumber qt = QLibraryInfo::version();
    const bool checksCalls = accessBridgeHas(AccessFault::UncheckedCalls, qt);
    const bool rejoins = accessBridgeHas(AccessFault::NoRejoin, qt);
    if (!checksCalls && !rejoins) {
        qCDebug(lcAccess) << "no guard for the accessibility bridge of Qt" << qt.toString() << "; it answers alone";
        return;
    }
    auto *guard = new AccessGuard(checksCalls, rejoins, qApp);
    new FirstPaintHold(*guard);
}
