/*
 * Holds the lists of commands and dumpers that main.cpp walks, and the helpers for usage errors,
 * extensions and JSON strings. Entries stay in the order of registration. That order decides the
 * help text and which dumper is asked first.
 */
#include "cli/cli.h"

#include "platform/paths.h"
#include "platform/textcodec.h"

namespace cli {

namespace {
// Built on the first call, so registrations made during static initialisation find the list ready
// whichever source file comes first.
std::vector<Command>& CommandList() {
  static std::vector<Command> commands;
  return commands;
}
std::vector<Dumper>& DumperList() {
  static std::vector<Dumper> dumpers;
  return dumpers;
}
}  // namespace

void RegisterCommand(const Command& command) { CommandList().push_back(command); }
const std::vector<Command>& Commands() { return CommandList(); }
void RegisterDumper(const Dumper& dumper) { DumperList().push_back(dumper); }
const std::vector<Dumper>& Dumpers() { return DumperList(); }

int UsageError(const Invocation& inv, const std::string& text, const char* usage) {
  std::fprintf(inv.err, "tessel-cli: %s\nusage: tessel-cli %s\n", text.c_str(), usage);
  return EXIT_USAGE;
}

std::string UpperExtension(const std::string& path) {
  std::string ext = platform::ExtensionOf(path);
  return ext.empty() ? ext : platform::UpperCase(ext.substr(1));
}

std::string JsonString(const std::string& bytes) {
  std::string utf8 = platform::DecodeCp1252(bytes);
  std::string out = "\"";
  // Bytes from 0x80 up belong to UTF-8 sequences and pass unchanged; as signed chars they would
  // test as below 0x20.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace cli
