/*
 * Applies a list of typed changes to a table of parameter sets, all of them or none.
 * ApplyParChanges works on a copy and hands each change to Apply, which finds the block, checks
 * the text with the form dialog's own commit functions and writes the accepted text into its
 * field. The first refusal shows a message and ends the run.
 */
#include "params/paredit.h"

#include <charconv>

#include "messages/errorproc.h"
#include "params/formdlg.h"
#include "params/formfile.h"
#include "platform/textcodec.h"

namespace {

std::string BlockLabel(const ParSetEntry& e) {
  return "Block " + platform::DecodeCp1252(std::string(FormFieldText(e.rhd.name, BLM_NAME_SIZE))) + " (ID " +
         std::to_string(e.rhd.kid) + ")";
}

// 0 after message 310 with the block (when known) and what is wrong.
int Refuse(const ParSetEntry* e, const std::string& what) {
  std::string text = e ? BlockLabel(*e) + ": " + what : what;
  ERRORPROC(nullptr, MSG_INVALID_NUMBER, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, text.c_str());
  return 0;
}

// A number from 1 to `count`, or 0.
size_t Position(const std::string& text, size_t count) {
  // from_chars takes neither leading blanks nor a plus sign, and the end test refuses trailing
  // characters: with count 3, "2" gives 2, while "2x", "0" and "4" give 0.
  size_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > count) return 0;
  return n;
}

int Apply(ParTable& t, const ParChange& c) {
  ParSetEntry* e = nullptr;
  // There is no early exit, so the last matching entry is used if an ID occurs twice.
  for (ParSetEntry& x : t.entries)
    if (x.rhd.kid == c.id && x.rhd.ktyp == BLM_KTYP_BLOCK) e = &x;
  if (!e) return Refuse(nullptr, "kein Block mit der ID " + std::to_string(c.id));
  std::string typed = platform::EncodeCp1252(c.text);
  std::string accepted;
  switch (c.kind) {
    case ParChange::Sampling:
      if (CommitSamplingText(typed, accepted) != 1) return Refuse(e, "Abtastvielfaches \"" + c.text + "\"");
      SetParField(e->AbtastText, PARABTAST_LEN, accepted);
      return 1;
    case ParChange::Start: {
      size_t n = Position(c.target, e->rhd.icnt);
      if (!n) return Refuse(e, "kein Eingang " + c.target);
      if (CommitValueText(typed, accepted) != 1)
        return Refuse(e, "Eingangswert " + std::to_string(n) + " \"" + c.text + "\"");
      // The array may be shorter than the input count; new fields are filled with NULs and so read
      // as empty texts.
      e->InWerte.resize(size_t{e->rhd.icnt} * PARWERT_LEN, '\0');
      SetParField(e->InWerte.data() + (n - 1) * PARWERT_LEN, PARWERT_LEN, accepted);
      return 1;
    }
    case ParChange::Value: {
      // Limiting both searches to the visible parameters keeps the working values from RESERVIERT
      // on out of reach.
      const size_t visible = VisibleParamCount(*e);
      size_t n = Position(c.target, visible);
      // The number goes first: a parameter named "2" is reached by its name only when position 2
      // does not exist.
      if (!n) {
        // Names are stored as Windows-1252 bytes, so the target is encoded before it is compared.
        std::string name = platform::EncodeCp1252(c.target);
        for (size_t i = 0; i < visible && !n; ++i)
          if (ParNameAt(e->Names, i) == name) n = i + 1;
      }
      if (!n) return Refuse(e, "kein Parameter " + c.target);
      if (CommitValueText(typed, accepted) != 1)
        return Refuse(e, "Parameter " + std::to_string(n) + " \"" + c.text + "\"");
      e->Werte.resize(size_t{e->rhd.pcnt} * PARWERT_LEN, '\0');
      SetParField(e->Werte.data() + (n - 1) * PARWERT_LEN, PARWERT_LEN, accepted);
      return 1;
    }
  }
  return 0;
}

}  // namespace

uint16_t VisibleParamCount(const ParSetEntry& entry) {
  uint16_t n = 0;
  while (n < entry.rhd.pcnt && ParNameAt(entry.Names, n) != FORM_HIDDEN_NAME) ++n;
  return n;
}

int ApplyParChanges(ParTable& table, const std::vector<ParChange>& changes) {
  // Later changes see the results of earlier ones in the copy; table itself stays as it was until
  // all have succeeded.
  ParTable work = table;
  for (const ParChange& c : changes)
    if (Apply(work, c) != 1) return 0;
  table = std::move(work);
  return 1;
}
