/*
 * Holds the program's German texts in one constant table and finds them by number. LoadString
 * walks the table from the top and returns the text of the first entry with the wanted number, or
 * null. The table never changes at run time, so lookups need no preparation and can come in any
 * order. Many texts contain a %s, which is returned as it stands: filling it in is the caller's
 * part.
 */
#include "resources/strings.h"

namespace resources {

namespace {
// One row of the table. The rows are written as number and text by position, so the order of the
// two fields must not change. Rows need not be sorted, since the lookup compares every number
// until one matches: 168 and 169 stand after 171 and are still found.
struct Entry {
  // The string number, which is not the value of a MessageKind, although the two ranges overlap.
  // MSG_FP_ZERODIVIDE is 131, for example, but string 131 says that no block or macro has the
  // given ID, while the text for a division by zero is number 57. A kind must therefore be
  // translated to a string number before the lookup. Numbers must also be unique, because a second
  // row with the same number would never be reached.
  int number;
  // The text, with \n for line breaks and no more than one %s. The argument for it has to be a
  // string even where the text speaks of a quantity: number 160 reports a count of signals through
  // %s, so the count must be turned into text first. A changed text should keep its %s, or the
  // file name, block name or count it carries is lost from the message.
  const char* text;
};

// clang-format off
const Entry kStrings[] = {
  {2, "Die Datei %s\nexistiert nicht."},
  {3, "%s\nenthält keine gültige Pfadangabe."},
  {4, "Der Zugriff auf %s\nwurde verweigert."},
  {5, "Der Dateiname %s\nenthält unzulässige Zeichen !\n\nBitte verwenden Sie für Dateinamen\nnicht die Zeichen \\ | < > [ ] + = ; : , \"."},
  {6, "Die Datei %s\nist keine gültige ZEDRIX-Datei."},
  {7, "Auf das Laufwerk %s kann nicht zugegriffen werden."},
  {8, "Ein Layout/Makro darf nicht unter dem Namen %s abgespeichert werden !\nBitte verwenden Sie einen anderen Dateienamen."},
  {9, "Ein Makro darf nicht unter dem Namen %s abgespeichert werden !\nBitte verwenden Sie einen anderen Dateienamen."},
  {20, "Die Bibliotheksdatei %s\nkann nicht geöffnet werden."},
  {21, "Die Datei %s\nist keine gültige Bibliotheksdatei."},
  {22, "Es ist kein Speicherplatz mehr frei,\num die Bibliothek einzulesen."},
  {30, "Bitte verwenden Sie in\nMakrodateien keine Makros !\n\nDies wird (noch) nicht von ZEDRIX unterstützt."},
  {31, "Der Dateiname %s\nenthält eine unzulässige Datei-Extension !\n\nBitte verwenden Sie als Datei-Extension\nfür Layoutdateien nur '.LAY' und\nfür Makrodateien  nur '.MAK'."},
  {32, "Die Datei %s\nexistiert bereits und darf nicht überschrieben werden !\n\nBitte speichern Sie die Datei unter einem anderen Namen ab."},
  {33, "Das Makro %s\nexistiert bereits und wird in Layoutdateien verwendet !\n\nBitte speichern Sie die Makrodatei unter einem anderen Namen ab."},
  {34, "Es ist kein Speicherplatz mehr frei,\num die Datei %s einzulesen."},
  {35, "Die Datei %s\nist keine gültige Makrodatei."},
  {37, "Das Makro %s\nwird in Layoutdateien verwendet und darf\ndeshalb nicht gelöscht werden."},
  {38, "Es sind keine Blöcke/Makros vorhanden !"},
  {39, "Es ist ein Fehler\nbeim Drucken aufgetreten !"},
  {40, "Es ist kein Speicherplatz mehr frei,\num die Dialogbox anzuzeigen."},
  {41, "Es ist kein Speicherplatz mehr frei,\num einen weiteren Block einzufügen."},
  {42, "Es ist kein Speicherplatz mehr frei,\num ein weiteres Makro einzufügen."},
  {50, "Die aktuellen Änderungen von\n%s sind noch nicht gespeichert !\n\nMöchten Sie die Datei jetzt speichern ?"},
  {51, "Die Datei %s\nlöschen ?"},
  {52, "Die Datei %s\nexistiert noch nicht !\n\nMöchten Sie eine neue Datei\nunter diesem Namen erstellen ?"},
  {55, "Floatwert Berechnung ungültig."},
  // 56 and 59 (denormal operand, underflow) had no text in the original table; an empty box
  // helps nobody, so they say what happened.
  {56, "Denormalisierter Operand !"},
  {57, "Division durch Null !"},
  {58, "Wert-Überlauf !"},
  {59, "Wert-Unterlauf !"},
  {60, "Floatwert-Berechnung ungenau !"},
  {61, "Floatwert-Berechnung kann nicht emuliert werden !"},
  {62, "Negativer Wert bei Wurzelberechnung !"},
  {63, "Stack-Überlauf !"},
  {64, "Stack-Unterlauf !"},
  {99, "%s\n\nZu dieser Fehlernummer existiert noch kein Fehlertext !"},
  {100, "Datei öffnen..."},
  {101, "Layout speichern unter..."},
  {102, "Makro speichern unter..."},
  {103, "Datei löschen..."},
  {104, "Makro einfügen in Layout..."},
  {120, "Ein Layout ohne Blöcke und Makros\nkann nicht übersetzt werden !"},
  {121, "Formular-Datei nicht gefunden !\nParametrierung und Simulation nicht möglich."},
  {122, "Dialogbox konnte nicht erzeugt werden !"},
  {123, "Zum Block %s existiert kein Parameter-Formular !\nParametrierung und Simulation nicht möglich."},
  {126, "Vor Änderung der Schrittweite muß die \nSimulation neu begonnen werden !"},
  {127, "Die Zeiteinstellungen sind ungültig !\n\nSimulationsdauer und Schrittweite dürfen nicht 0 sein,\ndie Schrittweite darf nicht größer als die Simulationsdauer sein\nund der Haltepunkt muß kleiner als die Simulationsdauer sein."},
  {128, "Kein Parameter-File gefunden !"},
  {129, "Zu wenig Speicher vorhanden !"},
  {130, "Nach Knoten-ID kann nicht gesucht werden !"},
  {131, "Kein Block/Makro mit dieser ID vorhanden !"},
  {132, "Makro muß vor der Übersetzung bzw.\nvor der Parametrierung einen Namen erhalten !"},
  {133, "Zum Makro %s\nexistiert noch kein Objekt-Code !"},
  {134, "Fehler beim Lesen der Signaldatei. Layout neu übersetzen !"},
  {135, "Makro-Simulations-Dateien können nicht\nunter einem anderen Namen gespeichert werden !"},
  {136, "Fehler bei der Simulation.\nSystem %s neu übersetzen !"},
  {137, "Das Makro %s darf nach diesen Veränderungen\nnicht paramertiert und übersetzt werden,\nweil es in Layouts verwendet wird !"},
  {138, "Im Real-Modus ist die Ausführung des Programmes nicht möglich !"},
  {139, "Es ist keine Parametertabelle ausgewählt !"},
  {140, "Fehler beim Erstellen der Parametertabelle.\nSimulation ist nicht möglich !"},
  {141, "Diese Datei ist keine Parameter-Datei !"},
  {142, "Diese Datei ist keine Formular-Datei !"},
  {143, "Der eingegebene Wert ist kein Gleitpunktwert !"},
  {144, "Zu dem Layout/Makro existieren neben\ndem Default-Parametersatz die Sätze 0 bis 9.\nDamit ist die maximale Zahl von Parametersätzen erreicht !"},
  {145, "Parameter des Defaultparametersatzes dürfen nicht geändert werden.\nDieser Parametesatz kann nur zur Simulation verwendet werden !"},
  {146, "Der gewählte Parametersatz ist ungültig.\nDer Parametriervorgang muß abgebrochen werden !"},
  {147, "Die Simulation wird unterbrochen !"},
  {148, "Der Block %s\nist nicht in der Blockbibliothek."},
  {149, "Blockbibliothek %s\nnicht gefunden."},
  {150, "Fehler beim Laden der Initialisierungsfunktion %s\naus der Blockbibliothek."},
  {151, "Der gewählte Parametersatz wurde durch\nÄnderungen im Layout ungültig.\nSoll der Parametersatz aktualisiert werden ?"},
  // Texts of our own.
  {160, "Das Layout/Makro ist zu groß: es hat %s Signale.\n\nEs können höchstens 32767 Signale übersetzt werden !\nBitte fassen Sie Teile des Layouts in Makros zusammen."},
  {161, "Die Arbeitsdateien TMPFILE1 im Verzeichnis\n%s\nwerden von einem anderen ZEDRIX-Programm benutzt !\n\nIn diesem Verzeichnis kann erst übersetzt werden,\nwenn das andere Programm sie freigibt."},
  {165, "Das Erzeugen ist fehlgeschlagen:\n\n%s\n\nAlle Meldungen des Make-Programms stehen in der Datei error.dat\nim Verzeichnis des Layouts/Makros."},
  {166, "Die Datei %s\nwird gerade erzeugt. Bitte warten Sie, bis das Erzeugen beendet ist."},
  {167, "Das Programm %s\nkann nicht gestartet werden."},
  {170, "Die Ein- und Ausgänge des Makros %s\npassen nicht mehr zu seinen Objekten im Layout.\n\nBitte übersetzen Sie das Makro und fügen Sie es neu in das Layout ein !"},
  {171, "Das Modul %s\nist älter als die Übersetzung des Layouts oder eines seiner Makros.\n\nBitte erzeugen Sie das Modul neu !"},
  // Status texts of a make run, shown in the main window's title.
  {168, "%s wird erzeugt ..."},
  {169, "%s erzeugt"},
};
// clang-format on
}  // namespace

// The result points to a string literal in the table. It stays valid for the whole run, must not
// be freed or written to, and can be kept without a copy. Code that fills in the %s needs a buffer
// of its own for the finished text.
const char* LoadString(int number) {
  // The loop takes its bounds from the array itself, so a row can be added without adjusting a
  // count. The search is linear: number 2 is found at once, 169 only at the last row.
  for (const Entry& e : kStrings)
    if (e.number == number) return e.text;
  // Reached when no row has the number. The numbering has gaps: 9 is followed by 20, so
  // LoadString(10) ends here, as do 0 and negative numbers. Callers have to test for null before
  // they use the text.
  return nullptr;
}

}  // namespace resources
