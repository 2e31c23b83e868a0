// Standard output and error when they are a Windows console. A console reads
// a program's bytes in its own code page, the one its user runs it with (936
// in a Chinese cmd or PowerShell, 437 or 850 in others), never as the UTF-8
// the tool writes; wide characters (WriteConsoleW) it shows as they are,
// whatever that code page. A file or a pipe still takes the UTF-8 bytes.
#pragma once

#include <cstdio>
#include <string_view>

namespace tavix::cli {

// Whether the stream (stdout or stderr) leads to a console, not a file or a pipe.
bool IsConsole(std::FILE* stream);

// Writes UTF-8 text to the console behind the stream as UTF-16, converted
// whole, so the text must end on a whole character (the tool writes whole
// lines). False when the console did not take it all.
bool WriteToConsole(std::FILE* stream, std::string_view text);

}  // namespace tavix::cli
