// LISTs that are tables: files as the programs people use write them, each
// read to its keywords through the command line; their encodings; choosing
// the column and the sheet; the usage errors that name what a table holds.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

using namespace std::string_literals;

std::string fixtureBytes(const std::string& name)
{
    return readFile(fs::path(QUORLEN_TABLE_FIXTURES) / name);
}

// ASCII text as UTF-16, as a keyword tool writes its export.
std::string asciiAsUtf16(const std::string& ascii, bool bigEndian, bool mark = true)
{
    return utf16(std::u16string(ascii.begin(), ascii.end()), bigEndian, mark);
}

std::string linesOf(const Lines& keywords)
{
    std::string out;
    for (const std::string& k : keywords)
        out += k + "\n";
    return out;
}

TEST_F(CliTest, TablesGiveTheirKeywordColumn)
{
    struct Case {
        const char* name; // the LIST's name
        std::string bytes;
        Lines keywords;
        std::string err;
        std::vector<std::string> options = {};
    };
    const std::string planner = fixtureBytes("keyword_planner.csv");
    const Lines plannerKeywords{"running shoes", "trail running shoes", "laufschuhe damen"};
    const std::string plannerNote =
        "quorlen-cli: kp.csv: column Keyword, 1 empty cell and 2 title rows above the header left out\n";
    const Lines quoted{"shoes, red", "12\" pizza", "two lines", "plain"};
    const Lines semicolons{"laufschuhe herren", "stra\xC3\x9F" "enschuhe", "gr\xC3\xB6\xC3\x9F" "e 44 schuhe"};
    const Lines searchTerms{"red shoes", "blue suede boots", "shoes sale", "TRUE", "carriage return"};
    struct Generated {
        std::string text;
        Lines keywords;
    } strayFarDown;
    for (int i = 0; i < 1500; ++i) {
        strayFarDown.keywords.push_back("kw " + std::to_string(i));
        strayFarDown.text += strayFarDown.keywords.back() + (i == 1200 ? ", blue\n" : "\n");
    }
    const std::vector<Case> cases{
        // Tab-separated below two title lines, one row without a keyword.
        {"kp.csv", planner, plannerKeywords, plannerNote},
        {"kp.csv", planner, plannerKeywords, "", {"-q"}},
        {"semicolons.csv", fixtureBytes("semicolons.csv"), semicolons, ""},
        {"quoted.csv", fixtureBytes("quoted.csv"), quoted, ""},
        {"plain.tsv", fixtureBytes("plain.tsv"), {"red shoes", "blue boots"}, ""},
        {"openpyxl.xlsx", fixtureBytes("openpyxl.xlsx"), {"red shoes", "blue boots", "caf\xC3\xA9 cr\xC3\xA8me", "two lines"},
         "quorlen-cli: openpyxl.xlsx: column Keyword, 1 empty cell and 1 title row above the header left out\n"},
        {"xlsxwriter.xlsx", fixtureBytes("xlsxwriter.xlsx"), searchTerms,
         "quorlen-cli: xlsxwriter.xlsx: column Search term, 1 empty cell left out\n"},
        {"constant.xlsx", fixtureBytes("xlsxwriter_constant_memory.xlsx"), searchTerms,
         "quorlen-cli: constant.xlsx: column Search term, 1 empty cell left out\n"},
        {"sheet.ods", fixtureBytes("sheet.ods"), {"red shoes", "wide  gap", "first second", "one two", "again", "again", "42"},
         "quorlen-cli: sheet.ods: column Keywords, 1 empty cell and 1 title row above the header left out\n"},
        // The platforms' report downloads: their totals and footer are no keywords.
        {"report.csv", fixtureBytes("google_ads_report.csv"), {"red running shoes", "Total: war game", "trail shoes"},
         "quorlen-cli: report.csv: column Search term, 2 summary rows and 2 title rows above the header left out\n"},
        {"ms.csv", fixtureBytes("microsoft_ads_report.csv"), {"red shoes", "blue boots", "cheap sandals"},
         "quorlen-cli: ms.csv: column SearchQuery, 1 summary row and 9 title rows above the header left out\n"},
        // Known by the name's ending in any case, never by the content.
        {"KP.CSV", planner, plannerKeywords,
         "quorlen-cli: KP.CSV: column Keyword, 1 empty cell and 2 title rows above the header left out\n"},
        {"Book.Xlsx", fixtureBytes("openpyxl.xlsx"), {"red shoes", "blue boots", "caf\xC3\xA9 cr\xC3\xA8me", "two lines"}, "",
         {"--quiet"}},
        {"commas.txt", fixtureBytes("commas.txt"), {"red shoes, cheap", "blue boots, sale"}, ""},
        {"kp.csv.txt", planner, {"Keyword Stats 2026-12-01 at 09_15_02", "December 1, 2025 - November 30, 2026",
                                 "Keyword\tCurrency\tAvg. monthly searches", "running shoes\tEUR\t12100",
                                 "trail running shoes\tEUR\t2900", "\tEUR\t10", "laufschuhe damen\tEUR\t1000"}, ""},
        // CSV and TSV text goes through the encoding step first.
        {"kp.csv", asciiAsUtf16(planner, false), plannerKeywords, "quorlen-cli: kp.csv: read as UTF-16\n" + plannerNote},
        {"quoted.csv", asciiAsUtf16(fixtureBytes("quoted.csv"), true), quoted, "quorlen-cli: quoted.csv: read as UTF-16\n"},
        {"semicolons.csv", "\xEF\xBB\xBF" + fixtureBytes("semicolons.csv"), semicolons, ""},
        // The column's values are tidied like any list's lines, after the column note.
        {"tidy.tsv", "Query\tClicks\n Red\t1\nred\t2\n\t3\n", {"red"},
         "quorlen-cli: tidy.tsv: column Query, 1 empty cell left out\n"
         "quorlen-cli: tidy.tsv: 1 duplicate dropped, 1 line trimmed, 1 line lowered\n",
         {"--tidy"}},
        // One column: its first row is a keyword, unless it is a keyword
        // header or --column names the column by it.
        {"one.csv", "shoes\nboots\n", {"shoes", "boots"}, ""},
        {"one.tsv", "shoes\nboots\n", {"shoes", "boots"}, "", {"--column=1"}},
        {"headed.csv", "Keywords\nshoes\n", {"shoes"}, ""},
        {"named.csv", "Brand\nacme\n", {"acme"}, "", {"--column=brand"}},
        {"blank.csv", "\r\n\r\n", {""}, // no list takes part: one empty line, as from empty lists
         "quorlen-cli: note: blank.csv holds no line and takes no part\n"},
        // A stray comma in a one-column list: every row a value, the cell
        // split off counted; the same far down the list.
        {"stray.csv", "shoes\nboots\nhats\nred, blue\ncaps\nsocks\n", {"shoes", "boots", "hats", "red", "caps", "socks"},
         "quorlen-cli: stray.csv: column 1, 1 cell beyond column 1 left out\n", {"--column=1"}},
        {"stray.csv", "shoes\nboots\nred, blue\n", {"shoes", "boots", "red"},
         "quorlen-cli: stray.csv: column 1, 1 cell beyond column 1 left out\n"},
        {"far.csv", strayFarDown.text, strayFarDown.keywords, "quorlen-cli: far.csv: column 1, 1 cell beyond column 1 left out\n"},
        // Nothing invented: a repeated header, Excel's sep= line, a file no
        // delimiter splits, a comma row in a semicolon file.
        {"again.csv", "Keyword,Volume\nred,1\nKeyword,Volume\nblue,2\n", {"red", "blue"},
         "quorlen-cli: again.csv: column Keyword, 1 row repeating the header left out\n"},
        {"sep.csv", "sep=,\r\nshoes\r\nboots\r\n", {"shoes", "boots"}, ""},
        {"sep.csv", "sep=;\nKeyword;Volume\nred, shoes;1\n", {"red, shoes"}, ""},
        {"pipe.csv", "Keyword|Volume\nred shoes|10\n", {"Keyword|Volume", "red shoes|10"},
         "quorlen-cli: pipe.csv: no delimiter found; read as one column\n"},
        {"semi.csv", "Keyword;Volume\nred shoes;10\nblue boots,20\ngreen hats;30\n", {"red shoes", "blue boots,20", "green hats"},
         "quorlen-cli: semi.csv: 1 row holds another delimiter but no ';' and is taken whole\n"},
    };
    for (const Case& c : cases) {
        writeFile(dir_ / c.name, c.bytes);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--line-end=lf", c.name});
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, linesOf(c.keywords)) << c.name;
        EXPECT_EQ(o.err, c.err) << c.name;
        fs::remove(dir_ / c.name);
    }
}

// Standard input has no name, so nothing says it is a table: its lines are
// keywords, commas and all.
TEST_F(CliTest, StandardInputIsNeverATable)
{
    const Outcome o = run({"--line-end=lf", "-"}, "Keyword,Volume\nred shoes,10\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "Keyword,Volume\nred shoes,10\n");
}

TEST_F(CliTest, TablesThatCannotBeReadAreNamed)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string err;
    };
    const std::vector<Case> cases{
        {"kp.csv", asciiAsUtf16("Keyword\tVolume\nred\t1\n", false, false),
         "Cannot read file kp.csv: looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with a mark"},
        {"kp.csv", asciiAsUtf16("Keyword,Volume\nred,1\n", false) + "\x3D\xD8", // U+D83D alone
         "Cannot read file kp.csv: line 3: an unpaired UTF-16 surrogate (0xD83D)"},
        {"open.csv", "Keyword,Note\n\"red,1\nblue,2\n",
         "Cannot read file open.csv: the quoted field that starts on line 2 has no closing quote"},
        // A NUL is no text of a table, in a quoted field too.
        {"nul.csv", "Keyword,Volume\nred,1\nblue,2\0green,3\n"s,
         "Cannot read file nul.csv: line 3 holds a NUL character, which no text table holds"},
        {"nul.csv", "Keyword,Volume\n\"red\0\",1\n"s,
         "Cannot read file nul.csv: line 2 holds a NUL character, which no text table holds"},
        {"wide.csv", "Keyword,Volume\nred,1\n" + std::string(20000, ','),
         "Cannot read file wide.csv: the row on line 3 has more than 16,384 columns, the most a spreadsheet has"},
        {"broken.xlsx", "Keyword\nred\n", "Cannot read file broken.xlsx: not a zip file (a workbook is one)"},
    };
    const std::string b = list("b.txt", {"x"});
    for (const Case& c : cases) {
        writeFile(dir_ / c.name, c.bytes);
        for (const char* quiet : {"--no-progress", "-q"}) {
            const Outcome o = run({quiet, b, c.name});
            EXPECT_EQ(o.code, 1) << c.name;
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "quorlen-cli: " + c.err + "\n");
        }
        fs::remove(dir_ / c.name);
    }
    EXPECT_EQ(run({b, "missing.ods"}).err, "quorlen-cli: Cannot open file missing.ods: No such file or directory\n");
}

TEST_F(CliTest, ColumnAndSheetChosenForEveryTableOrOne)
{
    writeFile(dir_ / "book.xlsx", fixtureBytes("openpyxl.xlsx")); // sheets Keywords, Negatives
    writeFile(dir_ / "p.tsv", fixtureBytes("plain.tsv"));         // Query, Clicks: red shoes 12, blue boots 7
    writeFile(dir_ / "q.csv", "Keyword,Note\nshoes,comma\npizza,quote\n");
    writeFile(dir_ / "1:Query.tsv", fixtureBytes("plain.tsv"));
    writeFile(dir_ / "t.csv", "Keyword,2:30\nred,early\n");
    const std::string b = list("b.txt", {"x"});
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases{
        {{"--column=Volume", "book.xlsx"}, "1000\n2.5\n10\n0.1\n1E+20\n"},
        {{"--column=3", "book.xlsx"}, "TRUE\nFALSE\n"},
        {{"--column", "clicks", "p.tsv"}, "12\n7\n"}, // a header in another case
        {{"--column=2", "p.tsv", "q.csv"}, "12 comma\n12 quote\n7 comma\n7 quote\n"},
        {{"--column=1:Clicks", "p.tsv", "q.csv"}, "12 shoes\n12 pizza\n7 shoes\n7 pizza\n"},
        // One LIST's choice wins over the one for every table: p.tsv has no Note.
        {{"--column=Note", "--column=1:2", "p.tsv", "q.csv"}, "12 comma\n12 quote\n7 comma\n7 quote\n"},
        {{"--column=2:Note", "--column=2:Keyword", "p.tsv", "q.csv"}, // the later one
         "red shoes shoes\nred shoes pizza\nblue boots shoes\nblue boots pizza\n"},
        {{"--sheet=negatives", "book.xlsx", "p.tsv"}, "free red shoes\nfree blue boots\ncheap red shoes\ncheap blue boots\n"},
        {{"--sheet=2:Negatives", "--column=1:Volume", "book.xlsx", "book.xlsx"},
         "1000 free\n1000 cheap\n2.5 free\n2.5 cheap\n10 free\n10 cheap\n0.1 free\n0.1 cheap\n1E+20 free\n1E+20 cheap\n"},
        // A file name is never parsed, colon or not: LISTs go by position.
        {{"--column=2:Clicks", b, "1:Query.tsv"}, "x 12\nx 7\n"},
        // A header that starts like a position is named with its LIST's in front.
        {{"--column=1:2:30", "t.csv"}, "early\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-q", "--line-end=lf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << testing::PrintToString(c.args) << o.err;
        EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.args);
    }
}

// What the options do not fit is a usage error that says what there is to
// choose from; the options alone are checked before any LIST is read.
TEST_F(CliTest, TableUsageErrorsListWhatThereIs)
{
    writeFile(dir_ / "report.csv", "Campaign,Clicks,\nspring,1,2\n");
    writeFile(dir_ / "terms.csv", "Search term,Keyword,Clicks\nred shoes,shoes,3\n");
    writeFile(dir_ / "book.xlsx", fixtureBytes("openpyxl.xlsx"));
    std::string wide = "C1";
    for (int c = 2; c <= 5000; ++c)
        wide += ",C" + std::to_string(c);
    writeFile(dir_ / "wide.csv", wide + "\n" + wide + "\n");
    const std::string b = list("b.txt", {"x"});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"report.csv"}, "report.csv has no column headed Keyword, Search term, Query or the like; its columns: "
                         "Campaign, Clicks, 3; choose one with --column=NAME or --column=N"},
        {{b, "report.csv"}, "report.csv has no column headed Keyword, Search term, Query or the like; its columns: "
                            "Campaign, Clicks, 3; choose one with --column=NAME or --column=N "
                            "(--column=2:NAME for this LIST alone)"},
        // A screenful of columns, not thousands.
        {{"wide.csv"}, "wide.csv has no column headed Keyword, Search term, Query or the like; its columns: C1, C2, C3, "
                       "C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20 and 4980 more; "
                       "choose one with --column=NAME or --column=N"},
        {{"--column=Kw", "wide.csv"}, "wide.csv has no column named Kw; its columns: C1, C2, C3, C4, C5, C6, C7, C8, C9, "
                                      "C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20 and 4980 more"},
        {{"terms.csv"}, "terms.csv has more than one keyword column: Search term, Keyword; "
                        "choose one with --column=NAME or --column=N"},
        {{"--column=Kw", "terms.csv"}, "terms.csv has no column named Kw; its columns: Search term, Keyword, Clicks"},
        {{"--column=1:4", "terms.csv"}, "terms.csv has no column 4; it has 3 columns: Search term, Keyword, Clicks"},
        {{"--sheet=Q3", "book.xlsx"}, "book.xlsx has no sheet named Q3; its sheets: Keywords, Negatives"},
        {{"--column=2:Keyword", "terms.csv", b}, "--column=2:Keyword: LIST 2 (b.txt) is no table: tables are named "
                                                 ".csv, .tsv, .xlsx or .ods"},
        {{"--column=3:Keyword", "terms.csv", b}, "--column=3:Keyword: LIST 3 is not given (2 LISTs are)"},
        {{"--column=1:Keyword", "-"}, "--column=1:Keyword: LIST 1 is standard input, which is read as lines, "
                                      "never as a table"},
        {{"--sheet=1:Keywords", "terms.csv"}, "--sheet=1:Keywords: LIST 1 (terms.csv) is no workbook: workbooks are "
                                              "named .xlsx or .ods"},
        {{"--column=Keyword", b, "-"}, "--column goes with LISTs that are tables (named .csv, .tsv, .xlsx or .ods)"},
        {{"--sheet=Keywords", "terms.csv"}, "--sheet goes with LISTs that are workbooks (named .xlsx or .ods)"},
        {{"--column=", "terms.csv"}, "--column needs a column's header or number"},
        {{"--sheet=2:", "terms.csv", "book.xlsx"}, "--sheet needs a sheet's name"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "quorlen-cli: " + c.message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

} // namespace
} // namespace quorlen::cli
