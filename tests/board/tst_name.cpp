// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "name.h"

namespace {

// A '|' marks the cursor inside the text.
board::NameEdit marked(const QByteArray &text)
{
    // Searching a QByteArray gives a byte offset, the unit fitName expects. The text must hold a
    // '|': without one indexOf returns -1, which is no usable cursor. The first '|' is taken, so a
    // name under test cannot contain one before the mark.
    const auto cursor = static_cast<std::size_t>(text.indexOf('|'));
    // The mark is removed from a copy. What stood after it moves up by one byte, so the offset
    // found above now lies between the two parts.
    QByteArray plain = text;
    plain.remove(static_cast<qsizetype>(cursor), 1);
    return {plain.toStdString(), cursor};
}

} // namespace

class tst_Name : public QObject
{
    Q_OBJECT

private slots:
    void fitAfterEdit_data();
    void fitAfterEdit();
    void countsCharacters_data();
    void countsCharacters();
    void limitFallsBetweenCharacters_data();
    void limitFallsBetweenCharacters();
};

void tst_Name::fitAfterEdit_data()
{
    QTest::addColumn<QByteArray>("edited"); // the box after the edit, '|' the cursor
    QTest::addColumn<QByteArray>("fitted");

    // These leave room for two characters and for one, so the character under test falls right at
    // the limit.
    const QByteArray a18 = QByteArray("a").repeated(18);
    const QByteArray a19 = QByteArray("a").repeated(19);
    // Man, woman, girl, boy joined by zero-width joiners: seven code points.
    const QByteArray family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    // Two code points and eight bytes, but one character against the limit.
    const QByteArray flag = "\U0001F1E7\U0001F1F7"; // Brazil, two regional indicators

    // Within the limit nothing changes
    QTest::newRow("short name") << QByteArray("Ana|") << QByteArray("Ana|");
    QTest::newRow("empty") << QByteArray("|") << QByteArray("|");
    QTest::newRow("twenty ASCII characters") << QByteArray("abcdefghijklmnopqrst|") << QByteArray("abcdefghijklmnopqrst|");
    QTest::newRow("twenty characters with accents, 23 bytes") << QByteArray("João Conceição Souza|") << QByteArray("João Conceição Souza|");
    QTest::newRow("emoji as the twentieth character") << QByteArray("abcdefghijklmnopqrs🛩|") << QByteArray("abcdefghijklmnopqrs🛩|");
    QTest::newRow("cursor inside the text stays") << QByteArray("An|a") << QByteArray("An|a");
    // Typing past the limit
    QTest::newRow("21st character refused") << QByteArray("abcdefghijklmnopqrstu|") << QByteArray("abcdefghijklmnopqrst|");
    // Each letter takes two bytes, so 42 bytes become 40 and the cursor lands on 40, although 20
    // characters are counted.
    QTest::newRow("21st accented character refused") << QByteArray("é").repeated(21) + "|" << QByteArray("é").repeated(20) + "|";
    // Eleven characters stand before the cursor and ten after it. The ten after stay, which leaves
    // room for ten before, so the X goes and the cursor ends at 10.
    QTest::newRow("21st character typed mid-text refused") << QByteArray("abcdefghijX|klmnopqrst") << QByteArray("abcdefghij|klmnopqrst");
    QTest::newRow("emoji as 21st character refused whole") << QByteArray("abcdefghijklmnopqrst🛩|") << QByteArray("abcdefghijklmnopqrst|");
    QTest::newRow("accented 21st character refused whole") << QByteArray("abcdefghijklmnopqrstã|") << QByteArray("abcdefghijklmnopqrst|");
    // Pastes that are too long keep their first whole characters
    QTest::newRow("over-long paste at the end") << QByteArray("Ana Maria da Conceição Silva Santos|") << QByteArray("Ana Maria da Conceiç|");
    // "Silva" takes five of the twenty places, and the part before the cursor keeps its first
    // fifteen characters, "Ana Maria Conce".
    QTest::newRow("over-long paste keeps the text after the cursor") << QByteArray("Ana Maria Conceição de|Silva") << QByteArray("Ana Maria Conce|Silva");
    QTest::newRow("paste of emoji cut between them") << QByteArray("abcdefghijklmnopqr🛩🛩🛩|") << QByteArray("abcdefghijklmnopqr🛩🛩|");
    QTest::newRow("paste of any script") << QByteArray("Ана 日本語 Ελένη Ξενοφώντος|") << QByteArray("Ана 日本語 Ελένη Ξενοφώ|");
    // A character as the user sees it is kept or cut whole, and counts once
    QTest::newRow("accent on the 20th character kept with it") << a19 + "e\u0301|" << a19 + "e\u0301|";
    // Both marks join the e, so the text has 22 code points but still 20 characters.
    QTest::newRow("accent typed onto the 20th character") << a19 + "e\u0301\u0323|" << a19 + "e\u0301\u0323|";
    // The cut falls where the 21st character starts, before its e, so the accent cannot be left
    // behind to settle on the b.
    QTest::newRow("21st character refused with its accent") << a19 + "be\u0301|" << a19 + "b|";
    QTest::newRow("family emoji as the 19th character") << a18 + family + "|" << a18 + family + "|";
    QTest::newRow("family emoji as 21st character refused whole") << a19 + "b" + family + "|" << a19 + "b|";
    QTest::newRow("flag as the 20th character") << a19 + flag + "|" << a19 + flag + "|";
    QTest::newRow("flag as 21st character refused whole") << a19 + "b" + flag + "|" << a19 + "b|";
    QTest::newRow("skin tone kept with its emoji") << a19 + "\U0001F44D\U0001F3FD|" << a19 + "\U0001F44D\U0001F3FD|";
    QTest::newRow("variation selector kept with its emoji") << a19 + "\u2764\uFE0F|" << a19 + "\u2764\uFE0F|";
    // Eighteen letters and three flags are 21 characters. Regional indicators pair up from the
    // start of their run, so the cut lands between two flags.
    QTest::newRow("paste cut after a flag, not inside the next") << a18 + flag + flag + flag + "|" << a18 + flag + flag + "|";
    // One line, no control characters
    QTest::newRow("pasted line break keeps the first line") << QByteArray("Ana\nMaria|") << QByteArray("Ana|");
    // The carriage return already ends the line. The line feed and the rest up to the cursor are
    // then read past without being taken.
    QTest::newRow("pasted CRLF keeps the first line") << QByteArray("Ana\r\nMaria|") << QByteArray("Ana|");
    // The text before and after the cursor is read in two calls, each with its own end-of-line
    // state, so the break ends the pasted part and "Silva" is still taken.
    QTest::newRow("two lines pasted mid-text keep the text after") << QByteArray("Ana Maria\nJosé|Silva") << QByteArray("Ana Maria|Silva");
    QTest::newRow("line separator U+2028") << QByteArray("Ana\u2028Maria|") << QByteArray("Ana|");
    // A tab is a control character but no line break: it drops out and the text after it goes on.
    QTest::newRow("tab not taken") << QByteArray("Ana\tMaria|") << QByteArray("AnaMaria|");
    // The literals are split because a hex escape takes in every hex digit that follows: "\x7Fa"
    // would be read as one escape.
    QTest::newRow("escape and delete not taken") << QByteArray("A\x1B" "n\x7F" "a|") << QByteArray("Ana|");
    // U+009B is two bytes in UTF-8. The test for control characters works on the decoded code
    // point, so both bytes go together.
    QTest::newRow("C1 control not taken") << QByteArray("An\xC2\x9B" "a|") << QByteArray("Ana|");
    // A whole text set at once, cursor at its start
    QTest::newRow("long text with cursor at start") << QByteArray("|abcdefghijklmnopqrstuvwxyz") << QByteArray("|abcdefghijklmnopqrst");
    // Never a broken character, even from broken input
    QTest::newRow("lone lead byte") << QByteArray("Ana\xC3|") << QByteArray("Ana\xEF\xBF\xBD|");
    // The three bytes are a correct start of a four-byte character, so they form one maximal
    // subpart and give one replacement.
    QTest::newRow("truncated emoji") << QByteArray("Ana\xF0\x9F\x9B|") << QByteArray("Ana\xEF\xBF\xBD|");
    // After ED a second byte may be at most 9F, so A0 does not continue it. Each of the three
    // bytes stands alone and gives its own replacement.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80|") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF|") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD|");
    // The first read starts before the cursor at 3 and takes the whole two-byte character, so the
    // cursor comes out at 4.
    QTest::newRow("cursor inside a character moves after it") << QByteArray("Jo\xC3|\xA3o") << QByteArray("Joã|o");
    QTest::newRow("stray continuation byte") << QByteArray("\xA3|") << QByteArray("\xEF\xBF\xBD|");
    // The edges of well-formed UTF-8: each side of every narrowed range, a
    // malformed sequence becoming one U+FFFD per maximal subpart
    QTest::newRow("U+0800, the first three-byte character") << QByteArray("\xE0\xA0\x80|") << QByteArray("\xE0\xA0\x80|");
    // After E0 the second byte must be at least A0; 9F is one below, so all three bytes fail one
    // by one.
    QTest::newRow("overlong three-byte form") << QByteArray("\xE0\x9F\xBF|") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|");
    QTest::newRow("U+D7FF, the last before the surrogates") << QByteArray("\xED\x9F\xBF|") << QByteArray("\xED\x9F\xBF|");
    QTest::newRow("U+E000, the first after the surrogates") << QByteArray("\xEE\x80\x80|") << QByteArray("\xEE\x80\x80|");
    QTest::newRow("U+10000, the first four-byte character") << QByteArray("\xF0\x90\x80\x80|") << QByteArray("\xF0\x90\x80\x80|");
    // After F0 the second byte must be at least 90, so 8F breaks the sequence at once and four
    // replacements follow.
    QTest::newRow("overlong four-byte form") << QByteArray("\xF0\x8F\xBF\xBF|") << QByteArray("\xEF\xBF\xBD").repeated(4) + "|";
    QTest::newRow("U+10FFFF, the last character") << QByteArray("\xF4\x8F\xBF\xBF|") << QByteArray("\xF4\x8F\xBF\xBF|");
    // After F4 the second byte may be at most 8F; 90 is one above it.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80|") << QByteArray("\xEF\xBF\xBD").repeated(4) + "|";
    QTest::newRow("lead byte past F4") << QByteArray("\xF5\x80|") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD|");
    QTest::newRow("overlong two-byte lead C1") << QByteArray("\xC1\xBF|") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD|");
    // E1 80 is a correct start and becomes one replacement. The letter that breaks it off is not
    // swallowed and is read as itself.
    QTest::newRow("three-byte sequence cut by a letter") << QByteArray("\xE1\x80" "A|") << QByteArray("\xEF\xBF\xBD" "A|");
    QTest::newRow("four-byte sequence cut after three bytes") << QByteArray("\xF1\x80\x80" "A|") << QByteArray("\xEF\xBF\xBD" "A|");
}

void tst_Name::fitAfterEdit()
{
    QFETCH(QByteArray, edited);
    QFETCH(QByteArray, fitted);

    const board::NameEdit in = marked(edited);
    const board::NameEdit expected = marked(fitted);
    const board::NameEdit out = board::fitName(in.text, in.cursor);
    // Text and cursor are compared one by one, so a failure shows which of them is off. Bytes are
    // compared, since a decoded string would hide malformed UTF-8.
    QCOMPARE(QByteArray::fromStdString(out.text), QByteArray::fromStdString(expected.text));
    QCOMPARE(out.cursor, expected.cursor);
    // This and the next check do not depend on the row's expected value: they hold for whatever
    // fitName returns.
    QVERIFY(board::characterCount(out.text) <= board::maxNameCharacters);
    // QString turns malformed UTF-8 into U+FFFD, which is written back as other bytes, so the
    // round trip gives the same bytes for well-formed text alone.
    QVERIFY(QString::fromUtf8(out.text).toUtf8() == QByteArray::fromStdString(out.text));
}

void tst_Name::countsCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");

    // Even an empty text has one boundary, at 0, and the count is the number of boundaries less
    // one.
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("ASCII") << QByteArray("Rui") << 3;
    QTest::newRow("accents") << QByteArray("Não comentado") << 13;
    QTest::newRow("four-byte emoji") << QByteArray("🛩") << 1;
    QTest::newRow("CJK") << QByteArray("日本語") << 3;
    QTest::newRow("letter and combining accent") << QByteArray("Jose\u0301") << 4;
    QTest::newRow("family joined by ZWJ") << QByteArray("\U0001F468\u200D\U0001F469\u200D\U0001F467") << 1;
    // The joiner attaches to the letter before it, but it ties two characters together between
    // pictographs, not after a letter.
    QTest::newRow("ZWJ after a letter joins nothing more") << QByteArray("a\u200D\U0001F469") << 2;
    QTest::newRow("two flags") << QByteArray("\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9") << 2;
    // The first two form a flag and the third is left as a character of its own.
    QTest::newRow("three regional indicators") << QByteArray("\U0001F1E7\U0001F1F7\U0001F1F5") << 2;
    QTest::newRow("keycap") << QByteArray("1\uFE0F\u20E3") << 1;
    QTest::newRow("Hangul syllable and jamo") << QByteArray("\uD55C\u1112\u1161\u11AB") << 2;
    QTest::newRow("Devanagari vowel sign") << QByteArray("\u0928\u093F") << 1;
    // The count is taken from the text as given: unlike fitName, characterCount drops no control
    // characters. The CR LF pair is one cluster, so the four are a, CR LF, tab and b.
    QTest::newRow("CR LF and a tab are one each") << QByteArray("a\r\n\tb") << 4;
    // The encoded surrogate gives three, the letter one and the lone lead byte at the end one.
    QTest::newRow("each malformed part counts as one U+FFFD") << QByteArray("\xED\xA0\x80" "a\xC3") << 5;
}

void tst_Name::countsCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QCOMPARE(board::characterCount(text.toStdString()), static_cast<std::size_t>(count));
}

void tst_Name::limitFallsBetweenCharacters_data()
{
    // The first entry of a row must not begin with a combining mark: the test puts letters before
    // it, and the mark would join the last of them and shift the count.
    QTest::addColumn<QByteArrayList>("characters"); // as a person sees them, one per entry

    QTest::newRow("Bengali vowel sign and anusvara") << QByteArrayList{"বাং", "লা"};
    QTest::newRow("Bengali two-part vowel sign and conjunct") << QByteArrayList{"সৌ", "মি", "ত্র"};
    QTest::newRow("Tamil vowel sign and virama") << QByteArrayList{"த", "மி", "ழ்"};
    QTest::newRow("Tamil virama joins no conjunct") << QByteArrayList{"ஸ்", "ரீ"};
    QTest::newRow("Devanagari conjuncts") << QByteArrayList{"क्ष", "त्रि", "य"};
    QTest::newRow("Myanmar medial, asat and stacked vowel signs") << QByteArrayList{"မြ", "န်", "ကို"};
    QTest::newRow("Prepend joins the character after it") << QByteArrayList{"\u0600\u0661", "\u0662"};
    QTest::newRow("mark after a zero-width space stands alone") << QByteArrayList{"\u200B", "\u0301"};
    // A mark joins the character before it, but not a format character such as the soft hyphen, so
    // here the accent counts by itself.
    QTest::newRow("soft hyphen and left-to-right mark, each alone")
        << QByteArrayList{"A", "\u00AD", "\u0301", "\u200E", "n"};
    QTest::newRow("family of four joined by ZWJ") << QByteArrayList{"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"};
    QTest::newRow("skin tones") << QByteArrayList{"\U0001F44B\U0001F3FF", "\U0001F44D\U0001F3FD"};
    QTest::newRow("skin tones inside a ZWJ sequence")
        << QByteArrayList{"\U0001F469\U0001F3FD\u200D\U0001F91D\u200D\U0001F468\U0001F3FF"};
    QTest::newRow("ZWJ before a shape that is no pictograph") << QByteArrayList{"\U0001F468\u200D", "\u25B0"};
    // Five regional indicators: two pairs and one left over, which counts as a character too.
    QTest::newRow("flags") << QByteArrayList{"\U0001F1E7\U0001F1F7", "\U0001F1F5\U0001F1F9", "\U0001F1E6"};
    // One flag followed by tag characters and their end mark: seven code points and 28 bytes that
    // must not be cut apart.
    QTest::newRow("subdivision flag")
        << QByteArrayList{"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"};
    QTest::newRow("Hangul LVT syllable before a vowel jamo") << QByteArrayList{"\uAC01", "\u1161"};
    QTest::newRow("Hangul LV syllable and a vowel jamo") << QByteArrayList{"\uAC00\u1161", "\uD55C"};
    QTest::newRow("Hangul jamo L L V T T") << QByteArrayList{"\u1100\u1100\u1161\u11A8\u11A8", "\uAD6D"};
}

// The text as a whole counts one per character, and pasted after letters
// that leave room for only some of them, it keeps those whole, wherever the
// limit falls.
void tst_Name::limitFallsBetweenCharacters()
{
    QFETCH(QByteArrayList, characters);
    // Joined without a separator, so the code under test has to find the boundaries between
    // entries by itself.
    const QByteArray text = characters.join();
    QCOMPARE(board::characterCount(text.toStdString()), static_cast<std::size_t>(characters.size()));

    // From no room at all to room for the whole text, both ends included. A row may hold at most
    // maxNameCharacters entries, or the number of letters below would turn negative.
    for (qsizetype room = 0; room <= characters.size(); ++room) {
        // With room for two, 18 letters come first, and the limit falls after the second entry.
        const QByteArray letters = QByteArray("a").repeated(static_cast<qsizetype>(board::maxNameCharacters) - room);
        const QByteArray kept = letters + characters.first(room).join();
        // The cursor stands at the end, so letters and text all count as inserted and the cut
        // comes off the end of the text.
        const board::NameEdit out = board::fitName((letters + text).toStdString(), static_cast<std::size_t>(letters.size() + text.size()));
        QCOMPARE(QByteArray::fromStdString(out.text), kept);
        // The cursor is a byte offset, so it is checked against the size in bytes and not against
        // the 20 characters.
        QCOMPARE(out.cursor, static_cast<std::size_t>(kept.size()));
    }
}

QTEST_APPLESS_MAIN(tst_Name)
#include "tst_name.moc"
