// Profile files: small INI-style text files of sections ("[name]") and "key=value" lines, as the
// macro usage registries are kept.
//
//   Profile::Parse        the lines of a profile from its bytes (LF or CR LF line ends)
//   Profile::Load         reads a profile file, distrusting it (regular file, size limit)
//   value / keys          the value of a key; the keys of a section in file order
//   set / erase           changes one key (the first that matches), other lines kept as they were
//   bytes / Save          the bytes of the profile; writes them beside the file and renames them
//                         into place, so a failed write leaves the old file as it was
//
// Section and key names are compared without regard to case (ASCII letters) and with the blanks
// around them ignored; the first match wins. A changed or new line is written with CR LF; every
// other line keeps its own bytes, its own line end included.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Larger files are not read: a registry holds one short line per layout.
inline constexpr size_t kMaxProfileSize = 1u << 20;

class Profile {
 public:
  static Profile Parse(std::string_view bytes);
  // nullopt and the file error set when the file cannot be read: 2 / 3 when it is missing, 13 for
  // what is not a regular file or is larger than kMaxProfileSize.
  static std::optional<Profile> Load(const std::string& path);

  // The value of the first matching key in the first matching section, blanks around it removed.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // The key names of the first matching section, as written, in file order.
  std::vector<std::string> keys(std::string_view section) const;

  // Gives the first matching key the value (its line rewritten with the key as written); else
  // adds "key=value" at the end of the first matching section; else adds the section at the end.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first matching key's line; false when there is none.
  bool erase(std::string_view section, std::string_view key);

  std::string bytes() const;
  // False and the file error set when the file could not be written; the old file then stays.
  [[nodiscard]] bool Save(const std::string& path) const;

  // Whether `key` can stand as a key name and be read back as the same name: not empty, no line
  // end, no '=', no blanks around it, not starting like a section or a comment.
  static bool IsStorableKey(std::string_view key);

 private:
  struct Line {
    std::string text;  // the line's bytes without its line end
    std::string end;   // "\r\n", "\n" or "" (the last line of a file without a final line end)
  };
  // Index of the header line of the first matching section, or npos.
  size_t FindSection(std::string_view section) const;
  // Index one past the last line of the section whose header is at `header`.
  size_t SectionEnd(size_t header) const;
  // Index of the first matching key line in the section at `header`, or npos.
  size_t FindKey(size_t header, std::string_view key) const;
  void InsertLine(size_t at, std::string text);

  std::vector<Line> lines_;
};

}  // namespace platform
