// The help file the help viewer shows: topics by context number, with a title, paragraphs,
// links to other topics and keywords.
//
// Format (UTF-8 text): lines starting with ';' are comments; "#topic N Title" starts topic N;
// "#keyword WORD" right after it gives the topic a keyword; the following lines are its text,
// blank lines separate paragraphs, and a line "-> N Title" links to topic N. Topic 0 is the
// contents.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HelpLink {
  int topic;
  std::string title;
};

struct HelpTopic {
  int number = 0;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<std::string> paragraphs;  // lines of one paragraph joined by '\n'
  std::vector<HelpLink> links;
};

struct HelpFile {
  std::map<int, HelpTopic> topics;
  // The topic of a keyword (compared without regard to case), or null.
  const HelpTopic* byKeyword(const std::string& keyword) const;
  const HelpTopic* byNumber(int number) const;
};

// Parses the text; a line that breaks the format is reported with its number in `error` and
// gives nullopt.
[[nodiscard]] std::optional<HelpFile> ParseHelpFile(const std::string& text, std::string* error = nullptr);

}  // namespace platform
