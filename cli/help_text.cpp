#include "help_text.h"

namespace quorlen::cli {

std::string helpText()
{
    return R"(Usage: quorlen-cli [OPTION]... LIST...
Write every combination of one line from each keyword LIST, the first LIST
slowest, one combination per line, joined by single spaces.

Each LIST is a text file with one keyword or phrase per line (CR LF, CR or
LF line ends), or a table (below); - reads standard input, always as lines.
One to five LISTs, in column order. A LIST with no line takes no part. Text
is read as it stands, UTF-8 or any other bytes, except that a UTF-8
byte-order mark is dropped, UTF-16 behind its mark is read as UTF-16 (told
on standard error), UTF-16 without one is refused, and a NUL character ends
the text (told). Lines are written byte for byte and end in CR LF, as the
Quorlen window writes them.

Output:
  -o, --output=FILE      write to FILE, replacing it (default: standard output)
      --append           add to FILE instead of replacing it
      --force            write even when FILE's file system lacks the space
                         the output needs, or an ad group would get more
                         keywords than the 20,000 it takes (both checked
                         before anything is opened)
      --split=ROWS       write numbered files of at most ROWS rows instead of
                         FILE: its name with -0001, -0002, ... before the
                         suffix (keywords-0001.csv), each with the file's
                         header rows so that it imports on its own (the Ad
                         Group records in the first only: import them in
                         order); file i holds rows (i-1)*ROWS to i*ROWS-1
                         of the part
  FILE may not be one of the LISTs: the run would replace or grow the list.

Lines:
      --separator=TEXT   put TEXT between two non-empty parts (default: a space)
      --prefix=TEXT      put TEXT before every line
      --suffix=TEXT      put TEXT after every line
      --line-end=END     end lines with crlf (default) or lf
      --orders=ORDERS    given (default): the LISTs in the order given; all:
                         the whole output for every order of the LISTs, one
                         after another (1 2 3, 1 3 2, 2 1 3, ...: k LISTs
                         make k! times the rows), a file's header once

Keywords for search ads (one row per keyword and match type):
      --match=TYPES      write each keyword in these match types, a comma
                         list of broad, phrase and exact in the order wanted:
                         broad as it is, phrase as "text", exact as [text]
      --negative         write negative keywords (-text, -"text", -[text])
      --format=FORMAT    lines (default), google-ads (a CSV file for Google
                         Ads Editor) or microsoft-ads (a bulk CSV file for
                         Microsoft Advertising); the files hold the keyword
                         without notation and its match type (default broad)
                         in their own columns
      --campaign=NAME    the campaign of every row, or
      --campaign-column=N  each row's campaign is its part from LIST number N
                         (the files need one or the other)
      --ad-group=NAME    the ad group of every row, or
      --ad-group-column=N  each row's ad group is its part from LIST number N
                         (positive keywords need one or the other; negatives
                         without either belong to the campaign)
      --name-only        the LISTs of --campaign-column and --ad-group-column
                         only name: no part of the keyword, so every keyword
                         of the other LISTs goes into every campaign and ad
                         group they name; with --orders=all they keep their
                         place and only the other LISTs change order
      --bid=AMOUNT       every keyword's maximum cost per click in the
                         account's currency: digits, at most two after a
                         point (0.75)
      --final-url=URL    every keyword's landing page (http:// or https://)
      --status=STATUS    enabled (default) or paused: every keyword's status,
                         and that of the Microsoft file's new ad groups
      --no-ad-group-records  leave out the Microsoft file's Ad Group records,
                         which create the ad groups its rows name (for ad
                         groups that exist already)
      --no-header        leave out the files' head: header rows and Ad Group
                         records
  --prefix and --suffix go only with plain lines. Microsoft Advertising takes
  negative keywords in phrase and exact match only; --bid, --final-url and
  --status go with positive keywords only. Counts, sizes and the selection
  below are in rows; a file's head belongs to its first row. A run whose
  rows would hold what the platform refuses (in a Google Ads keyword: , ! @
  % ^ * ( ) = { } ; ~ ` < > ? \ |), a byte that is not UTF-8 (the files are
  UTF-8: name a list's encoding with --encoding) or a cell that a
  spreadsheet runs as a formula (one starting with = + - @) is refused
  before anything is opened, naming the list and line: exit 1, or 2 for an
  option's value.

Tables: a LIST named *.csv, *.tsv, *.xlsx or *.ods (in any case) is a table,
and one of its columns is the list; every other name is one keyword per
line, commas and tabs included. CSV and TSV text is read as above (but a
NUL is refused); text that is not UTF-8 is then decoded from the encoding
it is found to be in (told: read as WINDOWS-1252), or kept as it is when
none fits (told); then it is read as RFC 4180 CSV (the delimiter a sep=
first line names, else comma, semicolon or tab, whichever the rows agree
on). Rows above the header row (the first with two cells filled) are titles
when it names a keyword column or the rows below share its shape; else the
table starts at its first row. Titles, the column's empty cells, rows that
repeat the header and a report's summary rows (Google Ads' Total: rows,
Microsoft Advertising's copyright line) are left out (told). A table of one
column is read from its first row unless that row is a keyword header or
--column names it.
      --column=COLUMN    read the column with this header (any case) or
                         number, from 1, of every table LIST; by default
                         the column headed Keyword(s), Search term(s),
                         Query, Queries, Top queries or SearchQuery, and a
                         table with none or several such is a usage error
                         that lists its columns
      --column=K:COLUMN  the same for LIST number K alone (1 to 5, its
                         place among the LISTs), over --column=COLUMN;
                         repeat it for other LISTs. A header that itself
                         starts with a digit and a colon is named this way
      --sheet=SHEET      read the sheet SHEET of every workbook LIST (.xlsx,
                         .ods; default: its first sheet)
      --sheet=K:SHEET    the same for LIST number K alone
      --encoding=NAME    read every LIST but workbooks as text in NAME (any
                         name iconv knows: WINDOWS-1252, ISO-8859-15,
                         KOI8-R, SHIFT_JIS, UTF-16LE ...), decoded to UTF-8
                         before the rules above; bytes that are no character
                         of it fail, naming the line and byte
      --encoding=K:NAME  the same for LIST number K alone

Tidying (each list as it is read, before anything is counted):
      --trim             cut spaces and tabs from both ends of every line and
                         make each run of them inside a line one space
      --lower            put every line in lower case (Unicode letters in
                         UTF-8; other bytes stay as they are)
      --unique           drop every line equal to an earlier one of its list
                         (one empty line stays)
      --unique=platform  drop every line that differs from an earlier one
                         only in letter case or blanks, which the ad
                         platforms take as the same keyword
      --tidy             --trim, --lower and --unique, in that order
      --strip-notation   take match-type notation off every line, before
                         the rules above: surrounding quotes or brackets, a
                         leading "-" and the "+" starting a word
  -q, --quiet            print no notes on standard error (what the tidy
                         rules changed, lists that hold no line, UTF-16,
                         a NUL, a table's empty cells, and for the ad
                         files empty lines and lines the platforms take as
                         one keyword); errors still show

Selection (N, K and the counts are exact whole numbers of any size):
      --part=K/N         write part K of N equal parts of the whole output;
                         parts 1 to N together are the whole output
      --skip=N           leave out the first N lines (of the part)
      --limit=N          write at most N lines (of the part, after --skip)
      --count            print the number of lines the run would write, and exit
      --size             print the number of bytes the run would write, and exit
      --check            print how many of the keywords the run would write
                         break the ad platforms' limits (Google Ads: over 80
                         characters, over 10 words, a character it refuses;
                         Microsoft Advertising: over 100 characters) and how
                         many break any, and exit; a keyword counts once for
                         each of its rows. In the files it also prints the
                         ad groups, how many get more than the 20000 keywords
                         an ad group holds, and the keywords of the fullest,
                         counted over all rows of every part, and the rows
                         that repeat a keyword of another line of the same
                         list in other case or blanks, over all rows too

Running:
  -j, --jobs=N           form lines on N threads (default: one per core;
                         the output is the same for every N)
      --progress         show progress on standard error even when it is
                         not a terminal
      --no-progress      never show progress
  -h, --help             show this help and exit
      --version          show the version and exit

Ctrl+C stops a run after a whole line; every line before it is in the output,
and a message tells how to finish the job with --skip and --append (with
--split, the same command with them goes on in the file named). A write that
fails (a full disk, a file-size limit) keeps every whole line written and
gives the same advice after the reason.

Exit status: 0 when every line was written, 1 on a failure, 2 on a usage
error, 128 + the signal's number when stopped by a signal.

Examples:
  quorlen-cli -o phrases.txt brands.txt products.txt
  quorlen-cli --prefix='[' --suffix=']' --line-end=lf brands.txt cities.txt
  quorlen-cli --count a.txt b.txt c.txt d.txt e.txt
  quorlen-cli --tidy -o phrases.txt brands.txt products.txt
  quorlen-cli --part=3/8 -o part3.txt a.txt b.txt c.txt
  quorlen-cli --orders=all -o every-order.txt brands.txt products.txt cities.txt
  quorlen-cli --check --match=broad,exact brands.txt products.txt cities.txt
  quorlen-cli --match=phrase,exact -o keywords.txt brands.txt products.txt
  quorlen-cli --format=google-ads --campaign='Spring sale' --ad-group-column=1 \
    --match=broad,phrase,exact -o keywords.csv brands.txt products.txt
  quorlen-cli --format=microsoft-ads --campaign='Spring sale' --negative \
    --match=phrase -o negatives.csv cheap.txt
  quorlen-cli --format=microsoft-ads --campaign-column=1 --ad-group-column=2 \
    --bid=0.75 --final-url=https://example.com/ --split=100000 \
    -o keywords.csv regions.txt brands.txt products.txt
  quorlen-cli --check --format=google-ads --campaign='Spring sale' \
    --ad-group-column=1 brands.txt products.txt cities.txt
  quorlen-cli --format=google-ads --campaign='Spring sale' --negative \
    --ad-group-column=1 --name-only -o negatives.csv brands.txt cheap.txt
  quorlen-cli -o phrases.txt 'Keyword Stats.csv' modifiers.txt
  quorlen-cli --column=2:'Search term' -o phrases.txt brands.txt report.xlsx
  quorlen-cli --sheet=Negatives --column=1 -o negatives.txt plan.ods
  cut -f1 export.tsv | quorlen-cli - modifiers.txt | sort -u
)";
}

} // namespace quorlen::cli
