// Any bytes, read as a keyword file into a memo and read back line by line
// the way a run reads a slot, must come out as the file's text: a UTF-8 mark
// dropped, UTF-16 behind its mark decoded to UTF-8, the rest as it was, cut
// at the first NUL, with every CR LF, lone CR and lone LF one line break.
// UTF-16 that cannot be decoded must be refused with the engine's error, as
// may a file without a mark whose start holds NULs (taken for UTF-16); a
// file too large for the memo with the capacity error and nothing else.

#include "ansi_text.h"
#include "engine/core/engine_error.h"
#include "engine/lists/list_text.h"
#include "keyword_file.h"
#include "memo_slot.h"
#include "memo_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text of a file, worked out the plain way, apart from the code under
// test: nothing when it must be refused.
struct ModelText {
    std::optional<std::string> text;
    quorlen::ListReading reading;
};

void appendUtf8(std::string& out, char32_t cp)
{
    const auto byte = [&](char32_t b) { out += static_cast<char>(b); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// The line, from 1, on which what follows text starts.
std::size_t linesBefore(std::string_view text)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

ModelText utf16Model(std::string_view units, bool bigEndian)
{
    ModelText m;
    m.reading.encoding = bigEndian ? quorlen::ListEncoding::Utf16Be : quorlen::ListEncoding::Utf16Le;
    std::vector<char32_t> u;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const auto a = static_cast<unsigned char>(units[i]);
        const auto b = static_cast<unsigned char>(units[i + 1]);
        u.push_back(bigEndian ? static_cast<char32_t>(a << 8 | b) : static_cast<char32_t>(b << 8 | a));
    }
    std::string text;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] == 0) {
            m.reading.nulLine = linesBefore(text);
            m.text = text;
            return m;
        }
        if (u[i] >= 0xDC00 && u[i] <= 0xDFFF)
            return m;
        if (u[i] >= 0xD800 && u[i] <= 0xDBFF) {
            if (i + 1 == u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF)
                return m;
            appendUtf8(text, 0x10000 + ((u[i] - 0xD800) << 10) + (u[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        appendUtf8(text, u[i]);
    }
    if (units.size() % 2 == 0)
        m.text = text;
    return m;
}

ModelText modelText(std::string_view file)
{
    using namespace std::string_view_literals;
    // UTF-32 behind its mark is refused, though its little-endian mark
    // starts like UTF-16's.
    if (file.starts_with("\xFF\xFE\0\0"sv) || file.starts_with("\0\0\xFE\xFF"sv))
        return ModelText{};
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF"))
        return utf16Model(file.substr(2), file[0] == '\xFE');
    ModelText m;
    if (file.starts_with("\xEF\xBB\xBF")) {
        m.reading.encoding = quorlen::ListEncoding::Utf8Mark;
        file.remove_prefix(3);
    }
    const std::size_t nul = file.find('\0');
    m.text = std::string(file.substr(0, nul));
    if (nul != std::string_view::npos)
        m.reading.nulLine = linesBefore(*m.text);
    return m;
}

// What the memo must hold.
struct Expected {
    std::string text;                // breaks as '\n'
    std::vector<std::string> lines;  // an empty last line is no line
    std::size_t bytes = 0;           // the text's bytes
    std::size_t longestLine = 0;
};

Expected expect(std::string_view kept)
{
    Expected e;
    e.bytes = kept.size();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == '\r' && i + 1 < kept.size() && kept[i + 1] == '\n')
            continue;
        e.text += kept[i] == '\r' ? '\n' : kept[i];
    }
    std::size_t from = 0;
    for (std::size_t end; (end = e.text.find('\n', from)) != std::string::npos; from = end + 1)
        e.lines.push_back(e.text.substr(from, end - from));
    if (from < e.text.size())
        e.lines.push_back(e.text.substr(from));
    for (const std::string& line : e.lines)
        e.longestLine = std::max(e.longestLine, line.size());
    return e;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "keyword_text_fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// keywordText with this capacity, or nothing when it refuses with the
// capacity error. Any other error escapes and ends the run as a crash.
std::optional<QString> read(std::string_view file, const quorlen::MemoCapacity& capacity)
{
    try {
        return quorlen::keywordText(file, capacity);
    } catch (const quorlen::KeywordFileError& e) {
        check(std::string_view(e.what()) == "Text exceeds memo capacity", "a refusal with another message");
        return std::nullopt;
    }
}

// A file exactly at each limit loads; one unit over any of them is refused.
void checkCapacity(std::string_view file, const Expected& e)
{
    const quorlen::MemoCapacity exact{e.bytes, e.lines.size(), e.longestLine};
    check(read(file, exact).has_value(), "refused at exactly its own size");
    if (e.bytes > 0)
        check(!read(file, {e.bytes - 1, exact.lines, exact.lineBytes}), "took one byte too many");
    if (!e.lines.empty())
        check(!read(file, {exact.bytes, e.lines.size() - 1, exact.lineBytes}), "took one line too many");
    if (e.longestLine > 0)
        check(!read(file, {exact.bytes, exact.lines, e.longestLine - 1}), "took a line one byte too long");
}

// The text alone, split at '\n' and each line encoded as the run encodes it.
void checkText(const QString& text, const Expected& e)
{
    std::string bytes;
    qsizetype from = 0;
    for (qsizetype end; (end = text.indexOf(QLatin1Char('\n'), from)) >= 0; from = end + 1) {
        quorlen::appendBytesOfText(bytes, QStringView(text).mid(from, end - from));
        bytes += '\n';
    }
    quorlen::appendBytesOfText(bytes, QStringView(text).mid(from));
    check(bytes == e.text, "text does not give back the file's bytes");
}

// One memo for the whole run, as the window would hold it, and its slot.
struct Memo {
    Memo()
    {
        useBox.setChecked(true);
    }
    QPlainTextEdit edit;
    QCheckBox useBox;
    quorlen::MemoSlot slot{edit, useBox};
};

Memo& memo()
{
    static Memo m;
    return m;
}

// The text put into a real memo: the document keeps every unit (a block
// break for each '\n', nothing else), and the slot reads the lines back.
void checkMemo(const QString& text, const Expected& e)
{
    Memo& m = memo();
    quorlen::replaceMemoText(m.edit, text);
    // Undo would keep every text of the run.
    m.edit.document()->clearUndoRedoStacks();

    QString raw = text;
    raw.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    check(m.edit.document()->toRawText() == raw, "the document changed the text");
    check(m.edit.document()->blockCount() == text.count(QLatin1Char('\n')) + 1, "a break that was no '\\n'");

    check(m.slot.lineCount() == static_cast<std::int32_t>(e.lines.size()), "wrong line count");
    for (std::size_t i = 0; i < e.lines.size(); ++i)
        check(m.slot.line(static_cast<std::int32_t>(i)) == e.lines[i], "a line reads back wrong");
}

// The engine's reading against the model; its refusal, if any.
std::optional<std::string> checkListText(std::string_view file, const ModelText& m)
{
    try {
        const quorlen::ListText text(file);
        check(m.text.has_value(), "read what cannot be decoded");
        check(text.bytes() == *m.text, "the text read is not the model's");
        check(text.reading() == m.reading, "the reading is not the model's");
        return std::nullopt;
    } catch (const quorlen::EngineError& e) {
        if (!m.text) // the model refuses too
            return std::string(e.what());
        // A file without a mark is taken for UTF-16 only for NULs at its start.
        check(m.reading.encoding != quorlen::ListEncoding::Utf16Le
                  && m.reading.encoding != quorlen::ListEncoding::Utf16Be,
              "refused UTF-16 that decodes");
        const std::string_view start = file.substr(0, 256);
        check(std::count(start.begin(), start.end(), '\0') >= 2, "refused as UTF-16 without NULs at its start");
        return std::string(e.what());
    }
}

} // namespace

// Fontconfig keeps its font cache until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt gets arguments of its own: libFuzzer's are none of its business.
    static int argc = 1;
    static char name[] = "keyword_text_fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    memo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const ModelText m = modelText(file);
    if (const std::optional<std::string> refusal = checkListText(file, m)) {
        // The memo is refused with the engine's message (a front end may put
        // the file's name in front of it).
        try {
            (void)quorlen::keywordText(file, {});
            fail("the memo took a file the engine refuses");
        } catch (const std::runtime_error& e) {
            check(std::string_view(e.what()).find(*refusal) != std::string_view::npos,
                  "the memo refused with another message");
        }
        return 0;
    }
    const Expected e = expect(*m.text);
    checkCapacity(file, e);
    const quorlen::MemoCapacity capacity;
    const std::optional<QString> text = read(file, capacity);
    const bool fits = e.bytes <= capacity.bytes && e.lines.size() <= capacity.lines
        && e.longestLine <= capacity.lineBytes;
    check(text.has_value() == fits, "the default capacity misjudged");
    if (!text)
        return 0;
    checkText(*text, e);
    checkMemo(*text, e);
    return 0;
}
