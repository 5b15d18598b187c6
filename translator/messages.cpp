#include "translator/messages.h"

#include "platform/msgbox.h"

namespace {
// The message is the system's own text; `information` is data and goes in as it stands.
std::string ReplacePercentS(const std::string& message, const std::string& information) {
  size_t at = message.find("%s");
  if (at == std::string::npos) return message;
  return message.substr(0, at) + information + message.substr(at + 2);
}
}  // namespace

std::string s_format_mess(const std::string& message, int32_t kde_id, const std::string& information) {
  if (kde_id == -1) return ReplacePercentS(message, information);
  return std::to_string(kde_id) + " : " + message + "\n";
}

void s_write_mess(const std::string& message, int32_t kde_id, const std::string& information) {
  // The box belongs to whatever window has the focus; the responder knows it.
  platform::MessageBox(nullptr, s_format_mess(message, kde_id, information), TRANSLATOR_CAPTION, platform::BOX_OK);
}

void s_write_open_error(const std::string& what) {
  platform::MessageBox(nullptr, ReplacePercentS(tmsg::OPEN_ERROR, what), TRANSLATOR_CAPTION,
                       platform::BOX_OK | platform::BOX_ICONSTOP);
}
