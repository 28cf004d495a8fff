#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace quorlen {

// Keywords are bytes; the memos hold QString. The mapping between the two is
// lossless for any bytes: valid UTF-8 reads as text, and every byte that is
// not part of valid UTF-8, or that the text widget would turn into something
// else, becomes one lone low surrogate U+DC00 + byte. Valid UTF-8 never
// yields a lone surrogate and QTextDocument keeps them as they are, so each
// one maps back to its byte and nothing else.
//
// Escaped even when valid UTF-8:
//   CR, U+2029, U+FDD0, U+FDD1  QTextDocument starts a new block at them
//   U+2028                      shown as a line break inside one line
//   U+00A0                      copied out of the widget as a plain space
//   U+FEFF                      invisible, so a byte-order mark could not be seen
//   U+FFFC                      the document's placeholder for embedded objects
//   U+FDD2..U+FDEF              noncharacters Qt keeps for its own markers
//   NUL                         ends the text in C strings along the way

// Bytes to widget text. LF is the line break and stays '\n'.
QString textFromBytes(std::string_view bytes);

// Widget text to bytes, appended to out: escapes back to their bytes, all
// other text as UTF-8. A surrogate that is neither an escape nor part of a
// pair (it can only come from pasted text) is written as U+FFFD.
void appendBytesOfText(std::string& out, QStringView text);

inline std::string bytesOfText(QStringView text)
{
    std::string out;
    appendBytesOfText(out, text);
    return out;
}

} // namespace quorlen
