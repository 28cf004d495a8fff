// Any bytes, read as a keyword file into a memo and read back line by line
// the way a run reads a slot, must come out as the file's bytes: cut at the
// first NUL, with every CR LF, lone CR and lone LF one line break, and every
// other byte as it was. A file too large for the memo must be refused with
// the capacity error and nothing else.

#include "ansi_text.h"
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

// What the memo must hold, worked out the plain way, apart from the code
// under test.
struct Expected {
    std::string text;                // breaks as '\n'
    std::vector<std::string> lines;  // an empty last line is no line
    std::size_t bytes = 0;           // file bytes before the first NUL
    std::size_t longestLine = 0;
};

Expected expect(std::string_view file)
{
    Expected e;
    const std::string_view kept = file.substr(0, file.find('\0'));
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
    const Expected e = expect(file);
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
