// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// Thousands of random events on the real windows: clicks on the boxes, the
// legend, the radio buttons and the buttons, typing, pasting, input-method
// commits, keys and close requests. After each one, everything a person could
// see is checked against a model written here on its own, apart from the
// rules in board/, so that the two can disagree:
// - every box's colour, hover text and screen-reader description, and the
//   board's own record of its channels; the legend never changes;
// - the dialog: open or closed, modal while open, at its place, its radio
//   buttons, the name box's text, cursor and enabled flag, where the focus
//   is, and that choosing Em Uso puts it in the name box;
// - every name holds at most 20 characters, as a person counts them, and no
//   half of a surrogate pair;
// - no click reaches the board while the dialog is open, no other window
//   shows, and Qt warns of nothing.
// The events are drawn from a seed, so that a failure can be run again; on a
// failure the sequence is cut down to a short one that still fails, on fresh
// windows.
//
// VAZEVUZ_SOAK_SEED picks another seed, VAZEVUZ_SOAK_EVENTS another count.

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <random>

#include <utf8proc.h>

#include "look/colorbox.h"
#include "testprogram.h"

namespace {

constexpr quint64 defaultSeed = 72010;
constexpr int channelCount = 50;
constexpr int defaultEvents = 20000;
// How many characters a name holds, counted here on our own, apart from the
// rule in board/, so that the two can disagree.
constexpr qsizetype nameLimit = 20;
const QString freeText = QStringLiteral("Livre");
const QString noCommentText = QStringLiteral("Não comentado");

// FM72010 ... FM72990, shown as 72.010 ... 72.990.
int kHzOf(int channel)
{
    return 72010 + 20 * channel;
}

QString captionOf(int channel)
{
    return QString::asprintf("%d.%03d", kHzOf(channel) / 1000, kHzOf(channel) % 1000);
}

QString nameOf(int channel)
{
    return QStringLiteral("FM%1").arg(kHzOf(channel));
}

// A channel as a person sees it.
struct Channel {
    bool red = false;
    QString hoverText; // empty while there is none
    friend bool operator==(const Channel &, const Channel &) = default;
};

enum class Outcome { InUse, NoChange, Free };
// Cutting a failing sequence down stops after this long with what it has.
constexpr qint64 shrinkBudgetMs = 90'000;

enum class Kind {
    ChannelBox,   // while the dialog is open the click must not get through
    Legend,
    Radio,        // 0: Em Uso, 1: Livre
    Button,       // 0: OK, 1: Cancel
    Type,         // one key press carrying one character
    Paste,        // text put on the clipboard, then Ctrl+V
    InputMethod,  // text committed by an input method
    Key,          // target is a Qt::Key
    SelectAll,    // Ctrl+A
    CloseRequest, // what a window manager sends
};

struct Event {
    Kind kind;
    int target = 0;
    QString text;
};

const QList<std::pair<Qt::Key, const char *>> keyNames{
    {Qt::Key_Return, "Return"},   {Qt::Key_Enter, "keypad Enter"}, {Qt::Key_Escape, "Escape"},
    {Qt::Key_Space, "Space"},     {Qt::Key_Tab, "Tab"},            {Qt::Key_Backtab, "Backtab"},
    {Qt::Key_Home, "Home"},       {Qt::Key_End, "End"},            {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Delete, "Delete"},   {Qt::Key_Left, "Left"},          {Qt::Key_Right, "Right"},
};

// Shows text so that nothing in it hides: marks, joiners, odd blanks and
// halves of surrogate pairs are written as code points.
QString readable(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const auto category = QChar::category(c);
        const bool plain = c == u' '
                           || (c != u'"' && c != u'\\' && !QChar::isSurrogate(c)
                               && (QChar::isLetterOrNumber(c) || QChar::isPunct(c) || QChar::isSymbol(c))
                               && category != QChar::Other_Format);
        if (plain)
            out += pair ? text.mid(i, 2) : QString(QChar(c));
        else
            out += QStringLiteral("\\u{%1}").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        if (pair)
            ++i;
    }
    return '"' + out + '"';
}

QString describe(const Event &e)
{
    switch (e.kind) {
    case Kind::ChannelBox:
        return QStringLiteral("click box %1").arg(captionOf(e.target));
    case Kind::Legend:
        return e.target == 0 ? QStringLiteral("click legend Livre") : QStringLiteral("click legend Em uso");
    case Kind::Radio:
        return e.target == 0 ? QStringLiteral("click Em Uso") : QStringLiteral("click Livre");
    case Kind::Button:
        return e.target == 0 ? QStringLiteral("click OK") : QStringLiteral("click Cancel");
    case Kind::Type:
        return QStringLiteral("type ") + readable(e.text);
    case Kind::Paste:
        return QStringLiteral("paste %1 (%2 characters)").arg(readable(e.text)).arg(e.text.toUcs4().size());
    case Kind::InputMethod:
        return QStringLiteral("input method commits ") + readable(e.text);
    case Kind::Key:
        for (const auto &[key, name] : keyNames) {
            if (key == e.target)
                return QStringLiteral("key ") + QLatin1String(name);
        }
        return QStringLiteral("key %1").arg(e.target);
    case Kind::SelectAll:
        return QStringLiteral("Ctrl+A");
    case Kind::CloseRequest:
        return QStringLiteral("request to close the dialog");
    }
    return QString();
}

// Where events come from: drawn at random, or read back from a record.
class Source
{
public:
    virtual ~Source() = default;
    // The next event; none when the run is over.
    virtual std::optional<Event> next(bool dialogOpen) = 0;
};

class Replay : public Source
{
public:
    explicit Replay(const QList<Event> &events)
        : m_events(events)
    {
    }

    std::optional<Event> next(bool) override
    {
        if (m_next >= m_events.size())
            return std::nullopt;
        return m_events[m_next++];
    }

private:
    const QList<Event> &m_events;
    qsizetype m_next = 0;
};

class RandomEvents : public Source
{
public:
    RandomEvents(quint64 seed, int count)
        : m_random(seed)
        , m_left(count)
    {
    }

    std::optional<Event> next(bool dialogOpen) override
    {
        if (!dialogOpen) {
            m_typing.clear();
            if (m_left <= 0)
                return std::nullopt;
            --m_left;
            if (below(10) == 0)
                return Event{Kind::Legend, below(2), {}};
            m_sessionLeft = sessionLength();
            return Event{Kind::ChannelBox, below(channelCount), {}};
        }
        --m_left;
        if (!m_typing.isEmpty())
            return m_typing.takeFirst();
        // The run and every opening end with the dialog closed the way a
        // person closes it.
        if (m_left < 0 || m_sessionLeft-- <= 0)
            return closing();
        return inDialog();
    }

private:
    int below(int n) { return static_cast<int>(m_random() % static_cast<quint64>(n)); }

    int sessionLength()
    {
        const int r = below(20);
        if (r < 2)
            return 0;
        if (r < 10)
            return 1 + below(10);
        if (r < 18)
            return 10 + below(30);
        return 40 + below(100);
    }

    Event closing()
    {
        const int r = below(14);
        if (r < 3)
            return {Kind::Key, Qt::Key_Return, {}};
        if (r < 5)
            return {Kind::Key, Qt::Key_Enter, {}};
        if (r < 8)
            return {Kind::Key, Qt::Key_Escape, {}};
        if (r < 11)
            return {Kind::Button, 0, {}};
        if (r < 13)
            return {Kind::Button, 1, {}};
        return {Kind::CloseRequest, 0, {}};
    }

    // Plain and accented letters, markup a hover text could take for its
    // own, emoji inside and outside the BMP, and sequences of several code
    // points that a careless cut would split: Hangul syllables and loose
    // jamo, a skin tone, a Prepend, format characters. Indic scripts are
    // left to the board's own tests: without a face for them Qt warns as it
    // lays them out, and utf8proc, after Unicode 15.0's rules, does not join
    // a consonant, a virama and a consonant into one character as ICU does.
    QString piece()
    {
        static const QStringList pieces{
            "a", "b", "m", "z", "A", "R", "0", "7", " ", "-", ".",
            "á", "é", "í", "ó", "ú", "ã", "õ", "ç", "Ç", "ñ", "ü", "ß", "Ø", "e\u0301", "a\u0303",
            "<", ">", "&", "\"", "'", "<b>", "</b>", "&amp;", "<img src=x>", "<qt>", "&#65;",
            "✈", "☺", "❤\uFE0F", "🛩", "😀", "🇧🇷", "👨\u200D👩\u200D👧", "𝔸", "𠜎", "Ω", "Ж", "日本", "\u00A0",
            "한", "\uAC01", "\u1100", "\u1161", "\u11A8", "👍🏽", "\u0600", "\u200B", "\u00AD",
        };
        return pieces[below(static_cast<int>(pieces.size()))];
    }

    // Half of a surrogate pair: no keyboard sends one, but an input method or
    // another program's clipboard can.
    QString brokenPiece()
    {
        static const QList<char16_t> halves{0xD83D, 0xDE00, 0xDBFF, 0xDC00};
        return QString(QChar(halves[below(static_cast<int>(halves.size()))]));
    }

    QString text(qsizetype characters, bool mayBreak)
    {
        QString s;
        while (s.toUcs4().size() < characters)
            s += mayBreak && below(12) == 0 ? brokenPiece() : piece();
        return s;
    }

    Event inDialog()
    {
        const int r = below(100);
        if (r < 32) {
            // A word, one key press per character; joiners come with the
            // sequences they join, by paste or input method.
            QString word;
            for (int n = 1 + below(6); n > 0; --n)
                word += piece();
            for (const char32_t c : word.toUcs4()) {
                if (c != 0x200D)
                    m_typing << Event{Kind::Type, 0, QString::fromUcs4(&c, 1)};
            }
            return m_typing.takeFirst();
        }
        if (r < 40) {
            const int size = below(3);
            const qsizetype length = size == 0 ? 1 + below(4) : size == 1 ? 15 + below(11) : 30 + below(90);
            return {Kind::Paste, 0, text(length, true)};
        }
        if (r < 48)
            return {Kind::InputMethod, 0, text(below(8) == 0 ? 25 + below(15) : 1 + below(4), true)};
        if (r < 78) {
            static const QList<std::pair<Qt::Key, int>> keys{
                {Qt::Key_Tab, 4},       {Qt::Key_Backtab, 3}, {Qt::Key_Home, 3}, {Qt::Key_End, 2}, {Qt::Key_Left, 5},
                {Qt::Key_Right, 3}, {Qt::Key_Backspace, 4}, {Qt::Key_Delete, 3}, {Qt::Key_Space, 3},
            };
            int pick = r - 48;
            for (const auto &[key, weight] : keys) {
                if (pick < weight)
                    return {Kind::Key, key, {}};
                pick -= weight;
            }
        }
        if (r < 83)
            return {Kind::SelectAll, 0, {}};
        if (r < 89)
            return {Kind::Radio, 0, {}};
        if (r < 95)
            return {Kind::Radio, 1, {}};
        if (r < 98)
            return {Kind::ChannelBox, below(channelCount), {}};
        return {Kind::Legend, below(2), {}};
    }

    std::mt19937_64 m_random;
    int m_left;
    int m_sessionLeft = 0;
    QList<Event> m_typing;
};

// How often the run went where it should, so that a run that never gets
// there cannot pass for a good one.
struct Tally {
    int openings = 0;
    int inUse = 0;
    int free = 0;
    int noChange = 0;
    int edits = 0;
    int cuts = 0;
    int focusRequests = 0;
    int blockedClicks = 0;
};

struct Failure {
    qsizetype index = 0; // of the event after which the check failed
    QString what;        // the invariant, to tell one failure from another
    QString detail;
};

// The name box as far as an edit goes: its text, cursor and selection.
struct LineState {
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
    friend bool operator==(const LineState &, const LineState &) = default;
};

QString describe(const LineState &s)
{
    return QStringLiteral("%1, cursor %2, selection %3+%4")
        .arg(readable(s.text))
        .arg(s.cursor)
        .arg(s.selectionStart)
        .arg(s.selectionLength);
}

// Every edit of the name goes through UTF-8 on its way to the rules and back,
// and Qt writes "?" for half a surrogate pair when it converts.
QString withoutBrokenPairs(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += text.mid(i++, 2);
        } else {
            out += text[i].isSurrogate() ? QChar(u'?') : text[i];
        }
    }
    return out;
}

struct Edit {
    LineState after;
    bool cut = false; // by the limit
};

// Where each character as a person sees it starts, and the end of the text
// last: Unicode's grapheme clusters as utf8proc reads the rules, apart from
// ICU, which the program counts with.
QList<qsizetype> characterStarts(const QString &text)
{
    QList<qsizetype> starts;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    qsizetype at = 0;
    for (const char32_t c : text.toUcs4()) {
        const auto codePoint = static_cast<utf8proc_int32_t>(c);
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codePoint, &state))
            starts << at;
        previous = codePoint;
        at += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    starts << text.size();
    return starts;
}

qsizetype characterCount(const QString &text)
{
    return characterStarts(text).size() - 1;
}

// The one line a paste or input method brings, without control characters.
QString firstLine(const QString &inserted)
{
    QString line;
    for (const QChar c : inserted) {
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029))
            break;
        if (c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() >= 0xA0))
            line += c;
    }
    return line;
}

// The limit as a person meets it: an edit that goes past twenty characters
// loses the end of what it inserted, never part of a character; what stood
// after the cursor stays. A character that the edit joins to the one before
// the cursor counts as inserted.
Edit replaced(const LineState &s, const QString &inserted)
{
    const int from = s.selectionStart >= 0 ? s.selectionStart : s.cursor;
    const int to = s.selectionStart >= 0 ? s.selectionStart + s.selectionLength : s.cursor;
    const QString head = s.text.left(from) + firstLine(withoutBrokenPairs(inserted));
    const QString line = head + s.text.mid(to);
    const QList<qsizetype> starts = characterStarts(line);
    const qsizetype characters = starts.size() - 1;
    const qsizetype headCharacters = std::count_if(starts.cbegin(), starts.cend() - 1, [&](qsizetype at) { return at < head.size(); });
    const qsizetype keptTail = std::min(characters - headCharacters, nameLimit);
    const qsizetype keptHead = std::min(headCharacters, nameLimit - keptTail);
    const QString kept = line.left(starts[keptHead]);
    const QString text = kept + line.mid(starts[headCharacters], starts[headCharacters + keptTail] - starts[headCharacters]);
    return {{text, int(kept.size()), -1, 0}, characters > nameLimit};
}

Edit removed(const LineState &s, int from, int to)
{
    return {{s.text.left(from) + s.text.mid(to), from, -1, 0}};
}

QString shownAsHoverText(const QString &toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toRawText();
}

class Soak;
Soak *running = nullptr;
QtMessageHandler previousHandler = nullptr;

// Fresh windows, the model, and the checks.
class Soak
{
public:
    Soak()
    {
        m_program.board.show();
        for (int i = 0; i < channelCount; ++i)
            m_channels[i] = m_program.box(nameOf(i));
        m_legend = {m_program.box(QStringLiteral("StaticText102")), m_program.box(QStringLiteral("StaticText104"))};
        for (ColorBox *box : m_program.board.findChildren<ColorBox *>())
            QObject::connect(box, &ColorBox::clicked, box, [this] { ++m_boxClicks; });
        TFormStatus &status = m_program.status;
        m_nome = status.findChild<QLineEdit *>(QStringLiteral("Nome"));
        m_emUso = status.findChild<QRadioButton *>(QStringLiteral("emUso"));
        m_livre = status.findChild<QRadioButton *>(QStringLiteral("Livre"));
        m_ok = status.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        m_cancel = status.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
        QCoreApplication::processEvents();
        running = this;
        previousHandler = qInstallMessageHandler(&Soak::message);
    }

    ~Soak()
    {
        qInstallMessageHandler(previousHandler);
        running = nullptr;
    }

    // Runs what the source gives, checking after every event; stops at the
    // first failure. Every event run is added to the log.
    std::optional<Failure> run(Source &source, QList<Event> &log)
    {
        m_source = &source;
        m_log = &log;
        if (!wiredUp())
            return m_failure;
        check();
        while (!m_failure) {
            const std::optional<Event> event = source.next(false);
            if (!event)
                break;
            take(*event);
            outside(*event);
        }
        return m_failure;
    }

    qsizetype injected() const { return m_injected; }
    const Tally &tally() const { return m_tally; }

private:
    bool wiredUp()
    {
        const std::initializer_list<QWidget *> controls{m_nome, m_emUso, m_livre, m_ok, m_cancel, m_legend[0], m_legend[1]};
        for (QWidget *w : controls) {
            if (!w)
                fail(QStringLiteral("controls"), QStringLiteral("a control of the windows is missing"));
        }
        for (ColorBox *box : m_channels) {
            if (!box)
                fail(QStringLiteral("controls"), QStringLiteral("a channel box is missing"));
        }
        return !m_failure;
    }

    static void message(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The offscreen platform cannot raise a window, and Qt Test says so
        // whenever a control ignores a key or click, as buttons do with
        // letters: neither is ours to fix. Anything else Qt warns of fails.
        static const QStringList expected{
            QStringLiteral("This plugin does not support raise()"),
            QStringLiteral("not accepted by receiving widget"),
        };
        const bool known = std::any_of(expected.begin(), expected.end(), [&](const QString &e) { return text.contains(e); });
        if (known)
            return;
        if (running && type != QtDebugMsg && type != QtInfoMsg)
            running->fail(QStringLiteral("Qt warning"), text);
        previousHandler(type, context, text);
    }

    void fail(const QString &what, const QString &detail)
    {
        if (!m_failure)
            m_failure = Failure{m_log ? m_log->size() - 1 : -1, what, detail};
    }

    // Every event taken is logged, sent or not, so that a failure's index
    // is its place in the sequence given.
    void take(const Event &e) { m_log->append(e); }

    void outside(const Event &e)
    {
        if (e.kind == Kind::Legend) {
            ++m_injected;
            // Nothing may open here; if something does, the check fails and
            // the dialog is closed so that the run goes on to report it.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [this] {
                if (m_program.status.isVisible()) {
                    fail(QStringLiteral("legend"), QStringLiteral("a click on the legend opened the dialog"));
                    m_program.status.reject();
                }
            });
            watchdog.start(0);
            QTest::mouseClick(m_legend[e.target], Qt::LeftButton);
            watchdog.stop();
            QCoreApplication::processEvents();
            check();
        } else if (e.kind == Kind::ChannelBox) {
            ++m_injected;
            m_open = true;
            m_outcome = Outcome::NoChange;
            const int clicksBefore = m_boxClicks;
            // The dialog's loop runs inside the click: the events for the
            // dialog are sent from within it.
            bool opened = false;
            QTimer inside;
            inside.setSingleShot(true);
            QObject::connect(&inside, &QTimer::timeout, [this, &opened] {
                opened = true;
                session();
            });
            inside.start(0);
            QTest::mouseClick(m_channels[e.target], Qt::LeftButton);
            inside.stop();
            if (!opened)
                return fail(QStringLiteral("dialog"), QStringLiteral("the click did not open the dialog"));
            if (m_boxClicks != clicksBefore + 1)
                return fail(QStringLiteral("modality"), QStringLiteral("a click reached the board while the dialog was open"));
            if (m_outcome != Outcome::NoChange)
                m_model[e.target] = {m_outcome == Outcome::InUse, m_outcome == Outcome::InUse ? m_text : freeText};
            ++m_tally.openings;
            ++(m_outcome == Outcome::InUse ? m_tally.inUse : m_outcome == Outcome::Free ? m_tally.free : m_tally.noChange);
            QCoreApplication::processEvents();
            check();
        }
        // Events for the dialog mean nothing while it is closed; a shortened
        // sequence may hold some.
    }

    void session()
    {
        TFormStatus &status = m_program.status;
        // A person acts once the dialog has come up.
        for (int i = 0; i < 100 && QApplication::activeWindow() != &status; ++i)
            QCoreApplication::processEvents();
        if (!status.isVisible() || QApplication::activeWindow() != &status) {
            fail(QStringLiteral("dialog"), QStringLiteral("the dialog did not come up active"));
        } else if (status.pos() != QPoint(220, 270)) {
            fail(QStringLiteral("placement"),
                 QStringLiteral("the dialog opened at %1,%2").arg(status.pos().x()).arg(status.pos().y()));
        } else {
            check();
        }
        while (!m_failure && status.isVisible()) {
            const std::optional<Event> event = m_source->next(true);
            // A shortened sequence may end with the dialog open.
            if (event)
                take(*event);
            inside(event ? *event : Event{Kind::Key, Qt::Key_Escape, {}});
            QCoreApplication::processEvents();
            check();
        }
        if (status.isVisible())
            status.reject();
    }

    QWidget *focused()
    {
        TFormStatus &status = m_program.status;
        return status.focusWidget() ? status.focusWidget() : &status;
    }

    LineState box() const
    {
        return {m_nome->text(), m_nome->cursorPosition(), m_nome->selectionStart(), m_nome->selectionLength()};
    }

    // What an edit should leave: the rules see it as the box's text with the
    // cursor after the inserted part.
    void edited(const Edit &edit)
    {
        const LineState &after = edit.after;
        m_text = after.text;
        m_expected = after;
        ++m_tally.edits;
        m_tally.cuts += edit.cut ? 1 : 0;
    }

    // OK: in use with the name, "Não comentado" for none; or free.
    void confirmed()
    {
        m_outcome = m_inUse ? Outcome::InUse : Outcome::Free;
        if (m_inUse && m_text.isEmpty())
            m_text = noCommentText;
        m_open = false;
        m_focusRequested = false;
    }

    void cancelled()
    {
        m_outcome = Outcome::NoChange;
        m_open = false;
        m_focusRequested = false;
    }

    // Choosing what is chosen already changes nothing. Em Uso empties the
    // name box, opens it and puts the focus there; Livre fills it with
    // "Livre" and closes it.
    void chose(bool inUse)
    {
        if (inUse == m_inUse)
            return;
        m_inUse = inUse;
        m_text = inUse ? QString() : freeText;
        m_nameEnabled = inUse;
        m_focusRequested = inUse;
        m_tally.focusRequests += m_focusRequested ? 1 : 0;
    }

    void inside(const Event &e)
    {
        ++m_injected;
        m_expected.reset();
        QWidget *target = focused();
        const bool inName = target == m_nome;
        const LineState before = box();
        switch (e.kind) {
        case Kind::ChannelBox:
        case Kind::Legend: {
            // Through the window system, as a person's click comes, which is
            // where a modal dialog stops it.
            ColorBox *clicked = e.kind == Kind::Legend ? m_legend[e.target] : m_channels[e.target];
            const int clicksBefore = m_boxClicks;
            const QPoint at = clicked->mapTo(&m_program.board, clicked->rect().center());
            QTest::mouseClick(m_program.board.windowHandle(), Qt::LeftButton, {}, at);
            if (m_boxClicks != clicksBefore)
                fail(QStringLiteral("modality"), QStringLiteral("a click reached the board while the dialog was open"));
            ++m_tally.blockedClicks;
            break;
        }
        case Kind::Radio: {
            QRadioButton *radio = e.target == 0 ? m_emUso : m_livre;
            // A radio button takes clicks on its circle and caption only.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
            chose(e.target == 0);
            break;
        }
        case Kind::Button:
            QTest::mouseClick(e.target == 0 ? m_ok : m_cancel, Qt::LeftButton);
            e.target == 0 ? confirmed() : cancelled();
            break;
        case Kind::Type:
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, e.text, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, e.text, Qt::NoModifier);
            if (inName)
                edited(replaced(before, e.text));
            break;
        case Kind::Paste: {
            QApplication::clipboard()->setText(e.text);
            // The clipboard may hand back other text than it was given, as
            // with halves of surrogate pairs; what it hands back is pasted.
            const QString pasted = QApplication::clipboard()->text();
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            if (inName && (!pasted.isEmpty() || before.selectionStart >= 0))
                edited(replaced(before, pasted));
            break;
        }
        case Kind::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(e.text);
            QApplication::sendEvent(target, &commit);
            if (inName)
                edited(replaced(before, e.text));
            break;
        }
        case Kind::SelectAll:
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            if (inName) {
                const int end = int(before.text.size());
                m_expected = LineState{before.text, end, end > 0 ? 0 : -1, end};
            }
            break;
        case Kind::CloseRequest: {
            QCloseEvent request;
            QApplication::sendEvent(m_program.status.windowHandle(), &request);
            cancelled();
            break;
        }
        case Kind::Key:
            key(static_cast<Qt::Key>(e.target), target, before);
            break;
        }
    }

    void key(Qt::Key key, QWidget *target, const LineState &before)
    {
        QTest::keyClick(target, key);
        const bool inName = target == m_nome;
        const bool selection = before.selectionStart >= 0;
        const int selectionEnd = before.selectionStart + before.selectionLength;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // OK is the default button; Cancel takes Enter only when it has
            // the focus.
            target == m_cancel ? cancelled() : confirmed();
            break;
        case Qt::Key_Escape:
            cancelled();
            break;
        case Qt::Key_Space:
            if (inName)
                edited(replaced(before, QStringLiteral(" ")));
            else if (target == m_ok)
                confirmed();
            else if (target == m_cancel)
                cancelled();
            else if (target == m_emUso || target == m_livre)
                chose(target == m_emUso);
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (inName)
                m_expected = LineState{before.text, key == Qt::Key_Home ? 0 : int(before.text.size()), -1, 0};
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // On a radio button an arrow chooses the other one, round the
            // group of two.
            if (target == m_emUso || target == m_livre)
                chose(target == m_livre);
            // The arrows step over what the eye sees as one character. Where
            // they go from a selection is the platform's choice (its edge, or
            // a step from the cursor), so only the text is held to then.
            if (inName && !selection) {
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, before.text);
                graphemes.setPosition(before.cursor);
                const qsizetype to = key == Qt::Key_Left ? graphemes.toPreviousBoundary() : graphemes.toNextBoundary();
                m_expected = LineState{before.text, to < 0 ? before.cursor : int(to), -1, 0};
            }
            break;
        case Qt::Key_Backspace:
            // Backspace takes one code point back, a whole surrogate pair
            // included.
            if (inName && selection) {
                edited(removed(before, before.selectionStart, selectionEnd));
            } else if (inName && before.cursor > 0) {
                const bool pair = before.cursor >= 2 && before.text[before.cursor - 1].isLowSurrogate()
                                  && before.text[before.cursor - 2].isHighSurrogate();
                edited(removed(before, before.cursor - (pair ? 2 : 1), before.cursor));
            }
            break;
        case Qt::Key_Delete:
            // Delete takes what the eye sees as one character: a letter with
            // its marks, a flag, a family of joined emoji.
            if (inName && selection) {
                edited(removed(before, before.selectionStart, selectionEnd));
            } else if (inName && before.cursor < before.text.size()) {
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, before.text);
                graphemes.setPosition(before.cursor);
                edited(removed(before, before.cursor, int(graphemes.toNextBoundary())));
            }
            break;
        default:
            break;
        }
    }

    void check()
    {
        if (m_failure)
            return;
        checkWindows();
        checkDialog();
        checkBoard();
    }

    void checkWindows()
    {
        TFormStatus &status = m_program.status;
        if (status.isVisible() != m_open)
            return fail(QStringLiteral("dialog"), m_open ? QStringLiteral("it closed") : QStringLiteral("it is still open"));
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != (m_open ? &status : nullptr))
            return fail(QStringLiteral("modality"),
                        QStringLiteral("the modal window is %1").arg(modal ? modal->objectName() : QStringLiteral("none")));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w != &m_program.board && w != &status) {
                const QString window = QLatin1String(w->metaObject()->className()) + ' ' + readable(w->windowTitle());
                return fail(QStringLiteral("windows"), QStringLiteral("an unexpected window is shown: ") + window);
            }
        }
    }

    void checkDialog()
    {
        const bool inUse = m_inUse;
        if (m_emUso->isChecked() != inUse || m_livre->isChecked() == inUse)
            return fail(QStringLiteral("radio buttons"), QStringLiteral("Em Uso is %1, the model has %2")
                                                             .arg(m_emUso->isChecked() ? "checked" : "unchecked",
                                                                  inUse ? "Em Uso" : "Livre"));
        const QString shown = m_nome->text();
        if (shown != m_text)
            return fail(QStringLiteral("name text"), QStringLiteral("the name box holds %1, the model expects %2")
                                                         .arg(readable(shown), readable(m_text)));
        if (characterCount(shown) > nameLimit)
            return fail(QStringLiteral("name length"),
                        QStringLiteral("%1 characters: %2").arg(characterCount(shown)).arg(readable(shown)));
        if (!shown.isValidUtf16())
            return fail(QStringLiteral("name encoding"), QStringLiteral("half a surrogate pair in %1").arg(readable(shown)));
        if (m_nome->isEnabled() != m_nameEnabled)
            return fail(QStringLiteral("name enabled"),
                        QStringLiteral("the name box is %1").arg(m_nome->isEnabled() ? "enabled" : "disabled"));
        if (m_expected && box() != *m_expected)
            return fail(QStringLiteral("cursor"),
                        QStringLiteral("the name box is %1, expected %2").arg(describe(box()), describe(*m_expected)));
        if (!m_open)
            return;
        QWidget *focus = focused();
        const QList<QWidget *> controls{m_nome, m_emUso, m_livre, m_ok, m_cancel, &m_program.status};
        if (!controls.contains(focus) || !focus->isEnabled())
            return fail(QStringLiteral("focus"), QStringLiteral("the focus is on %1").arg(focus->objectName()));
        if (m_focusRequested && focus != m_nome)
            return fail(QStringLiteral("focus request"),
                        QStringLiteral("Em Uso left the focus on %1, not the name box").arg(focus->objectName()));
        m_focusRequested = false;
    }

    void checkBoard()
    {
        const QColor lime(0, 255, 0);
        const QColor red(255, 0, 0);
        if (m_legend[0]->color() != lime || m_legend[1]->color() != red)
            return fail(QStringLiteral("legend"), QStringLiteral("a legend box changed colour"));
        for (int i = 0; i < channelCount; ++i) {
            const Channel &expected = m_model[i];
            const QString channel = captionOf(i);
            const board::ChannelState &recorded = m_program.board.occupancy().state(i);
            if (recorded.showHint == expected.hoverText.isEmpty() || QString::fromStdString(recorded.hint) != expected.hoverText)
                return fail(QStringLiteral("occupancy"), QStringLiteral("channel %1 differs from the model").arg(channel));
            ColorBox &box = *m_channels[i];
            const bool inUse = expected.red;
            if (box.color() != (inUse ? red : lime))
                return fail(QStringLiteral("box colour"), QStringLiteral("%1 is %2").arg(channel, box.color().name()));
            const QString description = inUse ? QStringLiteral("Em uso: ") + expected.hoverText : freeText;
            if (box.accessibleDescription() != description)
                return fail(QStringLiteral("screen reader"), QStringLiteral("%1 says %2, expected %3")
                                                                 .arg(channel, readable(box.accessibleDescription()),
                                                                      readable(description)));
            // Reading the hover text as shown costs a document; it is done
            // when the box should have changed, and otherwise the text must
            // not move from what was read then.
            if (m_verified[i] == expected) {
                if (box.toolTip() != m_toolTips[i])
                    return fail(QStringLiteral("hover text"), channel + QStringLiteral(" changed its hover text on its own"));
                continue;
            }
            const QString hover = box.toolTip().isEmpty() ? QString() : shownAsHoverText(box.toolTip());
            const QString &expectedHover = expected.hoverText;
            if (hover != expectedHover)
                return fail(QStringLiteral("hover text"), QStringLiteral("%1 shows %2, expected %3")
                                                              .arg(channel, readable(hover), readable(expectedHover)));
            m_verified[i] = expected;
            m_toolTips[i] = box.toolTip();
        }
    }

    TestProgram m_program;
    std::array<ColorBox *, channelCount> m_channels{};
    std::array<ColorBox *, 2> m_legend{};
    QLineEdit *m_nome = nullptr;
    QRadioButton *m_emUso = nullptr;
    QRadioButton *m_livre = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;

    // The model: the channels; the dialog's choice, its name box's text as
    // our own editing makes it, and whether the box takes text; how the
    // dialog last closed.
    std::array<Channel, channelCount> m_model{};
    bool m_inUse = false;
    QString m_text = freeText;
    bool m_nameEnabled = true;
    Outcome m_outcome = Outcome::NoChange;
    bool m_open = false;
    bool m_focusRequested = false;
    std::optional<LineState> m_expected;

    std::array<std::optional<Channel>, channelCount> m_verified{};
    std::array<QString, channelCount> m_toolTips{};
    int m_boxClicks = 0;
    Tally m_tally;

    Source *m_source = nullptr;
    QList<Event> *m_log = nullptr;
    qsizetype m_injected = 0;
    std::optional<Failure> m_failure;
};

std::optional<Failure> replay(const QList<Event> &events)
{
    Soak soak;
    Replay source(events);
    QList<Event> log;
    return soak.run(source, log);
}

// Delta debugging: drops ever smaller chunks while the sequence still fails
// the same way, each try on fresh windows.
QList<Event> shrink(QList<Event> events, const QString &what, int &tries)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype chunks = 2;
    while (events.size() >= 2 && clock.elapsed() < shrinkBudgetMs) {
        bool smaller = false;
        for (qsizetype c = 0; c < chunks && !smaller && clock.elapsed() < shrinkBudgetMs; ++c) {
            const qsizetype from = events.size() * c / chunks;
            const qsizetype to = events.size() * (c + 1) / chunks;
            const QList<Event> rest = events.first(from) + events.sliced(to);
            ++tries;
            const std::optional<Failure> f = replay(rest);
            if (f && f->what == what) {
                events = rest.first(std::max<qsizetype>(f->index + 1, 1));
                chunks = std::max<qsizetype>(chunks - 1, 2);
                smaller = true;
            }
        }
        if (!smaller) {
            if (chunks >= events.size())
                break;
            chunks = std::min(chunks * 2, events.size());
        }
    }
    return events;
}

QString reproduction(const QList<Event> &events)
{
    QString out;
    for (qsizetype i = 0; i < events.size(); ++i)
        out += QStringLiteral("  %1. %2\n").arg(i + 1, 4).arg(describe(events[i]));
    return out;
}

} // namespace

class tst_Soak : public QObject
{
    Q_OBJECT

private slots:
    void randomEvents();
};

void tst_Soak::randomEvents()
{
    bool ok = true;
    const quint64 seed = qEnvironmentVariableIsSet("VAZEVUZ_SOAK_SEED")
                             ? qEnvironmentVariable("VAZEVUZ_SOAK_SEED").toULongLong(&ok)
                             : defaultSeed;
    QVERIFY2(ok, "VAZEVUZ_SOAK_SEED is not a number");
    const int count = qEnvironmentVariableIsSet("VAZEVUZ_SOAK_EVENTS")
                          ? qEnvironmentVariableIntValue("VAZEVUZ_SOAK_EVENTS", &ok)
                          : defaultEvents;
    QVERIFY2(ok && count > 0, "VAZEVUZ_SOAK_EVENTS is not a positive number");
    qInfo("soak: seed %llu, %d events", seed, count);

    QElapsedTimer clock;
    clock.start();
    QList<Event> log;
    qsizetype injected = 0;
    Tally tally;
    std::optional<Failure> failure;
    {
        Soak soak;
        RandomEvents source(seed, count);
        failure = soak.run(source, log);
        injected = soak.injected();
        tally = soak.tally();
    }
    qInfo("soak: %lld events in %.1f s; %d openings: %d in use, %d free, %d unchanged; %d edits of the name, %d cut at "
          "the limit; %d focus requests; %d clicks blocked by the dialog",
          qlonglong(injected), double(clock.elapsed()) / 1000, tally.openings, tally.inUse, tally.free, tally.noChange,
          tally.edits, tally.cuts, tally.focusRequests, tally.blockedClicks);
    if (!failure) {
        QVERIFY2(injected >= count, "fewer events were sent than asked for");
        // A run that stopped reaching the name box or the dialog's buttons
        // would pass without having tried anything.
        if (count >= 2000) {
            QVERIFY2(tally.openings >= count / 200, "too few openings of the dialog");
            QVERIFY2(std::min({tally.inUse, tally.free, tally.noChange}) >= count / 1000,
                     "an outcome of the dialog was seldom reached");
            QVERIFY2(tally.edits >= count / 20, "too few edits of the name");
            QVERIFY2(tally.cuts >= count / 100, "the name limit was seldom reached");
            QVERIFY2(tally.focusRequests >= count / 1000, "Em Uso was seldom chosen");
            QVERIFY2(tally.blockedClicks >= count / 1000, "too few clicks on the board behind the dialog");
        }
        return;
    }

    QString report = QStringLiteral("seed %1 (VAZEVUZ_SOAK_SEED), failed after event %2: %3: %4\n")
                         .arg(seed).arg(failure->index + 1).arg(failure->what, failure->detail);
    const QList<Event> failing = log.first(failure->index + 1);
    const std::optional<Failure> again = replay(failing);
    if (!again || again->what != failure->what) {
        // Something outside the events mattered: the tail of the run is the
        // best lead there is.
        report += QStringLiteral("The same events on fresh windows %1; the last events were:\n")
                      .arg(again ? QStringLiteral("fail otherwise: ") + again->what + ": " + again->detail
                                 : QStringLiteral("pass"));
        report += reproduction(failing.sliced(std::max<qsizetype>(failing.size() - 30, 0)));
        QFAIL(qPrintable(report));
    }
    int tries = 0;
    const QList<Event> shortest = shrink(failing, failure->what, tries);
    const std::optional<Failure> last = replay(shortest);
    report += QStringLiteral("Shrunk from %1 to %2 events (%3 tries) on fresh windows, failing with: %4\n")
                  .arg(failing.size())
                  .arg(shortest.size())
                  .arg(tries)
                  .arg(last ? last->what + ": " + last->detail : QStringLiteral("nothing"));
    report += reproduction(shortest);
    report += QStringLiteral("(Events for the dialog while it is closed are skipped;"
                             " a dialog left open at the end is closed with Escape.)");
    QFAIL(qPrintable(report));
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
