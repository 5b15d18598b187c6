// The translator's messages: one box per finding, caption "ZEDRIX", OK button.
//
//   s_write_mess           show one finding, with the identifier of its node, element or line
//   s_write_open_error     show that a table file could not be written ("Error opening %s.")
//
// Every text the translator can show is listed below; they are the translator's whole vocabulary
// of faults and are shown exactly as they stand.
#pragma once

#include <cstdint>
#include <string>

namespace tmsg {
// Reading the drawing.
inline constexpr const char* MAKRO_SENKE =
    "Ein Makro ohne Ausgang ist vom Typ Senke.\nEine Senke darf nur einen Eingang besitzen!";
inline constexpr const char* MAKRO_QUELLE =
    "Ein Makro ohne Eingang ist vom Typ Quelle.\nEine Quelle darf nur einen Ausgang besitzen!";
inline constexpr const char* FLOW_NO_NODE = "der Flusslinie fehlt Anfangs- oder Endknoten";
// Combination of a layout.
inline constexpr const char* SYS_ONE_FLOW = "diese System-Struktur muss mindestens eine Flusslinie enthalten;";
inline constexpr const char* SYS_TWO_FLOWS = "diese System-Struktur muss mindestens zwei Flusslinien enthalten;";
inline constexpr const char* SYS_COMBINATION =
    "diese Kombination von Elementen ist in einer System-Struktur nicht erlaubt;";
// Combination of a macro.
inline constexpr const char* MAK_ONE_FLOW = "diese Makro-Struktur muss mindestens eine Flusslinie enthalten;";
inline constexpr const char* MAK_TWO_FLOWS = "diese Makro-Struktur muss mindestens zwei Flusslinien enthalten;";
inline constexpr const char* MAK_THREE_FLOWS = "diese Makro-Struktur muss mindestens drei Flusslinien enthalten;";
inline constexpr const char* MAK_FOUR_FLOWS = "diese Makro-Struktur muss mindestens vier Flusslinien enthalten;";
inline constexpr const char* MAK_COMBINATION =
    "diese Kombination von Elementen ist in einer Makro-Struktur nicht erlaubt;";
// Node check.
inline constexpr const char* NODE_SUPPORT =
    "ein Stuetzknoten muss einen Zufluss und mindestens einen Abfluss haben;";
inline constexpr const char* NODE_SOURCE_INFLOW =
    "ein Makro-Eingangsknoten/Quellen-Ausgangsknoten darf keinen Zufluss haben;";
inline constexpr const char* NODE_SOURCE_OUTFLOW =
    "ein Makro-Eingangsknoten/Quellen-Ausgangsknoten muss mindestens einen Abfluss haben;";
inline constexpr const char* NODE_MODEL_INPUT =
    "ein Eingangsknoten eines Modells muss einen Zufluss haben, wenn er Abfluesse hat;";
inline constexpr const char* NODE_MODEL_OUTPUT = "ein Ausgangsknoten eines Modells darf keinen Zufluss haben;";
inline constexpr const char* NODE_SINK =
    "ein Senken-Eingangsknoten/Makro-Ausgangsknoten muss einen Zufluss haben;";
inline constexpr const char* NODE_UNKNOWN = "dieser Knoten-Typ ist unbekannt;";
// Signal assignment.
inline constexpr const char* SIG_MAKRO_IN_OUT = "Ein- und Ausgaenge von Makros duerfen nicht verbunden sein;";
inline constexpr const char* SIG_SUPPORT = "der Stuetzknoten fuehrt kein Signal;";
inline constexpr const char* SIG_FREE_SOURCE = "freier Makro-Eingang oder freie Quelle;";
inline constexpr const char* SIG_MODEL_INPUT = "Modell-Eingang hat einen Zufluss der kein Signal fuehrt;";
inline constexpr const char* SIG_FREE_SINK = "freie Senke oder freier Makro-Ausgang;";
inline constexpr const char* SIG_MODEL = "Modell ist am Eingang oder Ausgang nicht beschaltet;";
// Calculation order, and every element whose pins or links are incomplete.
inline constexpr const char* ATTRIBUTES =
    "das Element besitzt keinen vollstaendigen Satz an Attributen (Knoten, E/A-Nummerierung);";
// Table files.
inline constexpr const char* OPEN_ERROR = "Error opening %s.";
inline constexpr const char* SIGNAL_TABLE_FILE = "ElementTabellenFile";
inline constexpr const char* SIM_TABLE_FILE = "SimulationsTabellenFile";
}  // namespace tmsg

// Caption of every translator box.
inline constexpr const char* TRANSLATOR_CAPTION = "ZEDRIX";

// The text of one finding: with kde_id -1 the message itself, its "%s" (if any) replaced by
// `information` taken literally; otherwise "<kde_id> : <message>\n".
std::string s_format_mess(const std::string& message, int32_t kde_id, const std::string& information = {});

// Shows one finding in a box with an OK button.
void s_write_mess(const std::string& message, int32_t kde_id, const std::string& information = {});

// Shows "Error opening <what>." with an error icon.
void s_write_open_error(const std::string& what);
