/*
 * Holds an INI text as a list of lines, each with its own line end, and edits single lines, so
 * that bytes() gives the untouched ones back exactly. Nothing is indexed: each lookup parses the
 * line texts again. FindSection yields a header's index, SectionEnd bounds its section and FindKey
 * searches between the two; value, keys, set and erase build on these. A result of npos has to be
 * caught before it is passed on as a header, because npos + 1 wraps to 0 and the search would
 * start at the top of the file.
 */
#include "platform/profile.h"

#include "platform/files.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's characters, so it lives only as long as they do; a text
// of blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  return true;
}

// The section name of a header line "[name]", or nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  // A line such as "[abc" is no header, and ParseKeyLine refuses it too, so it stays as plain text
  // in the section above it.
  if (close == std::string_view::npos) return std::nullopt;
  // What follows the first ']' is ignored: "[ Main ] x" gives "Main", and "[]" is a header with an
  // empty name.
  return Trim(t.substr(1, close - 1));
}

// Key and value of a "key=value" line; nullopt for comments, headers and lines without '='.
struct KeyLine {
  // Both views point into the parsed line and dangle once its text changes.
  std::string_view key, value;
};
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  // The first '=' divides the line, so "a = b=c" gives the key "a" and the value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

}  // namespace

Profile Profile::Parse(std::string_view bytes) {
  Profile p;
  while (!bytes.empty()) {
    size_t nl = bytes.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.text = std::string(bytes);
      bytes = {};
    } else {
      std::string_view text = bytes.substr(0, nl);
      // Only a CR directly before the LF belongs to the line end: "a\r\nb" becomes "a" with
      // "\r\n", then "b" with an empty end.
      bool cr = !text.empty() && text.back() == '\r';
      if (cr) text.remove_suffix(1);
      line.text = std::string(text);
      line.end = cr ? "\r\n" : "\n";
      bytes.remove_prefix(nl + 1);
    }
    p.lines_.push_back(std::move(line));
  }
  return p;
}

std::optional<Profile> Profile::Load(const std::string& path) {
  File f = File::Open(path);
  if (!f) return std::nullopt;
  int64_t size = f.size();
  // Tested before the cast below, which would turn a negative size into a huge one.
  if (size < 0) return std::nullopt;
  if (static_cast<uint64_t>(size) > kMaxProfileSize) {
    SetFileError(SYSERR_INVALID_DATA);
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  // An empty file skips the read and yields a profile without lines.
  if (size > 0 && !f.readExact(bytes.data(), bytes.size())) return std::nullopt;
  return Parse(bytes);
}

size_t Profile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = HeaderName(lines_[i].text);
    if (name && SameName(*name, Trim(section))) return i;
  }
  return std::string::npos;
}

size_t Profile::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && !HeaderName(lines_[i].text)) ++i;
  // For the last section this is lines_.size(), so the result is a bound and not always a valid
  // index.
  return i;
}

size_t Profile::FindKey(size_t header, std::string_view key) const {
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    std::optional<KeyLine> k = ParseKeyLine(lines_[i].text);
    if (k && SameName(k->key, Trim(key))) return i;
  }
  return std::string::npos;
}

std::optional<std::string> Profile::value(std::string_view section, std::string_view key) const {
  size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  size_t at = FindKey(header, key);
  if (at == std::string::npos) return std::nullopt;
  // FindKey returned this index because the line parsed as a key line, so the optional holds a
  // value.
  return std::string(ParseKeyLine(lines_[at].text)->value);
}

std::vector<std::string> Profile::keys(std::string_view section) const {
  std::vector<std::string> out;
  size_t header = FindSection(section);
  if (header == std::string::npos) return out;
  size_t end = SectionEnd(header);
  // A key that occurs twice is listed twice, although value() reads only the first.
  for (size_t i = header + 1; i < end; ++i)
    if (std::optional<KeyLine> k = ParseKeyLine(lines_[i].text)) out.emplace_back(k->key);
  return out;
}

void Profile::InsertLine(size_t at, std::string text) {
  // A last line without a line end gets one, or the new line would join it.
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), "\r\n"});
}

void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
  size_t header = FindSection(section);
  if (header == std::string::npos) {
    InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
    InsertLine(lines_.size(), std::string(Trim(key)) + "=" + std::string(value));
    return;
  }
  size_t at = FindKey(header, key);
  if (at == std::string::npos) {
    // After the section's last key, so blank lines and comments that close it stay below.
    size_t end = SectionEnd(header);
    // With no key in the section, the new line goes directly below the header. For "[a]", "x=1",
    // "", "[b]" the end is 3 and after becomes 2, between "x=1" and the blank line.
    size_t after = header + 1;
    for (size_t i = header + 1; i < end; ++i)
      if (ParseKeyLine(lines_[i].text)) after = i + 1;
    InsertLine(after, std::string(Trim(key)) + "=" + std::string(value));
    return;
  }
  Line& line = lines_[at];
  // The key keeps its spelling but loses the blanks around it: " Size = 10" set to 12 becomes
  // "Size=12". The new text is complete before it is assigned, so the key's view into the old text
  // is still good when it is copied.
  line.text = std::string(ParseKeyLine(line.text)->key) + "=" + std::string(value);
  line.end = "\r\n";
}

bool Profile::erase(std::string_view section, std::string_view key) {
  size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  size_t at = FindKey(header, key);
  if (at == std::string::npos) return false;
  // Only this line goes; a later duplicate of the key in the section becomes the one value()
  // finds.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

std::string Profile::bytes() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + line.end;
  return out;
}

bool Profile::Save(const std::string& path) const { return WriteFileAtomically(path, bytes()); }

bool Profile::IsStorableKey(std::string_view key) {
  if (key.empty() || Trim(key) != key) return false;
  // ParseKeyLine would take such a line for a header or comment and never return the key; a ';'
  // further in does no harm.
  if (key.front() == '[' || key.front() == ';') return false;
  return key.find_first_of("=\r\n") == std::string_view::npos;
}

}  // namespace platform
