#pragma once
// Breaking a widget's text into the lines it draws: rich-text tags are taken out, lines break
// at line feeds and, when the text wraps, at spaces or between East Asian characters so that
// each line fits the width.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The text without the markup tags that the UI's rich text knows (b, i, size, color,
// material, quad); any other text in angle brackets stays as written.
std::string StripRichText(const std::string& text);

// Width of a line in pixels as the font draws it.
using MeasureText = std::function<int(const std::string& utf8)>;

// The lines of the text. With a positive maximum width a line ends before the unit that would
// overflow it (a word, a run of spaces or one East Asian character); a word longer than the
// width breaks between characters. Spaces at a wrapped line's end are dropped.
std::vector<std::string> BreakLines(const std::string& utf8, int maxWidth, const MeasureText& measure);

}  // namespace engine
