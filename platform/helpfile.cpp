/*
 * Turns help text into topics and finds them by keyword or number. ParseHelpFile walks the text
 * line by line and keeps three pieces of state: the topic being filled, whether its last paragraph
 * still takes lines, and whether keywords may still follow. The first line that breaks the format
 * ends the parse, so a caller gets a whole HelpFile or none.
 */
#include "platform/helpfile.h"

#include <strings.h>

#include <algorithm>
#include <charconv>

namespace platform {

namespace {
// "N rest": the number N and what follows the blanks after it.
bool ParseNumberAndRest(const std::string& s, int& number, std::string& rest) {
  // The number must fill its whole word: "12 Opening files" gives 12 and "Opening files", "12"
  // alone gives an empty rest, and "12a" or "-1" is refused.
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  size_t b = std::min(s.find(' ', a), s.size());
  auto [end, ec] = std::from_chars(s.data() + a, s.data() + b, number);
  if (ec != std::errc() || end != s.data() + b || number < 0) return false;
  size_t c = s.find_first_not_of(' ', b);
  rest = c == std::string::npos ? std::string() : s.substr(c);
  return true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

const HelpTopic* HelpFile::byKeyword(const std::string& keyword) const {
  // Topics are tried in rising number, so the lowest wins when two share a keyword. The pointer
  // leads into this HelpFile and must not outlive it.
  for (const auto& [n, t] : topics)
    for (const std::string& k : t.keywords)
      if (::strcasecmp(k.c_str(), keyword.c_str()) == 0) return &t;
  return nullptr;
}

const HelpTopic* HelpFile::byNumber(int number) const {
  auto it = topics.find(number);
  return it == topics.end() ? nullptr : &it->second;
}

std::optional<HelpFile> ParseHelpFile(const std::string& text, std::string* error) {
  HelpFile file;
  HelpTopic* current = nullptr;
  bool paragraphOpen = false;
  bool keywordsAllowed = false;
  size_t pos = 0;
  int lineNo = 0;
  auto fail = [&](const std::string& why) -> std::optional<HelpFile> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // The <= lets an empty last line through; the last piece sets pos to size + 1, which ends the
  // loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped before any state changes, so a comment inside a paragraph does not split it.
    if (!line.empty() && line[0] == ';') continue;
    if (StartsWith(line, "#topic ")) {
      int n;
      std::string title;
      if (!ParseNumberAndRest(line.substr(7), n, title)) return fail("a topic needs a number");
      if (file.topics.count(n)) return fail("topic " + std::to_string(n) + " appears twice");
      current = &file.topics[n];
      current->number = n;
      current->title = title;
      paragraphOpen = false;
      keywordsAllowed = true;
      continue;
    }
    if (StartsWith(line, "#keyword ")) {
      if (!current || !keywordsAllowed) return fail("a keyword belongs right after its topic line");
      std::string k = line.substr(9);
      if (k.empty()) return fail("empty keyword");
      current->keywords.push_back(k);
      continue;
    }
    if (!line.empty() && line[0] == '#') return fail("unknown directive");
    // Even a blank line ends the run of keywords.
    keywordsAllowed = false;
    if (!current) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      return fail("text before the first topic");
    }
    if (StartsWith(line, "-> ")) {
      HelpLink link;
      if (!ParseNumberAndRest(line.substr(3), link.topic, link.title)) return fail("a link needs a topic number");
      current->links.push_back(link);
      paragraphOpen = false;
      continue;
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
      paragraphOpen = false;
      continue;
    }
    // Only a push opens a paragraph and a new topic closes it, so back() has an element here.
    if (paragraphOpen) current->paragraphs.back() += "\n" + line;
    else current->paragraphs.push_back(line);
    paragraphOpen = true;
  }
  return file;
}

}  // namespace platform
