#pragma once

// The two 8-bit code pages of the program.
//
// Code page 936 (simplified Chinese, GBK) is the code page of the files the program stores as it
// always has: the settings files, the remembered password, the error records, plain-text
// documents and the FTP server's names. Conversions never fail: a character the other side
// cannot hold becomes a question mark, as the Windows conversion routines do with their default
// character.
//
// The system code page carries 8-bit text that never leaves the program: link tags, the marks
// typed into a document, a result page handed from the worker to the engine bridge, the 8-bit
// fields of an in-memory data set, statements handed to the document server's client. On Linux
// the system code page is UTF-8, which holds every character: a round trip gives back the text
// as it was, lone surrogates included.

#include <string>
#include <string_view>

namespace zudu::text {

std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

std::u16string SystemCodePageToWide(std::string_view bytes);
std::string WideToSystemCodePage(std::u16string_view wide);

}  // namespace zudu::text
