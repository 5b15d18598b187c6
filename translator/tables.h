// The translator's first stage: the node table (one kdenode per pin record) and the element table
// (one element per block, macro and macro symbol) built from the live records of the drawing.
//
//   LoadLayout                 build both tables; reports failures; 1 success, 0 failure
//   ReadLayout                 the reading steps; 0, or the negative result of the failing step
//   PinCount ... LineCount     number of live records of one list
//   ReadLineStructList         the flow table from the line list
//   ReadPinStructList          the node table from the pin list, sorted; flows counted per node
//   ReadModelStructList        blocks into the element table, their pins classified
//   ReadMakroStructList        macros likewise
//   ReadMakroIOSymStructList   macro symbols; -1 no output symbol, -2 no input symbol
//   AppendPinStruct ...        fill one record
//   s_sort_nodetab             sort of the node table by id (the order of the Shell sort)
//   s_check_flows              count every flow line at its start and end node
//   s_incr_node_cnt            one line at one node ('o' leaving, 'i' entering)
//   s_sort_elementtab          the same over both ranges of the element table
//   sort_element               sort elements, then turn node owners into element indices
//   s_find_node_index          node index of an identifier (binary search)
//   s_find_element_index       element index of an identifier (binary search, both ranges)
//
// Beyond the classification the reading refuses, with one message per finding, everything a
// later stage could not compute safely: identifiers used twice, links that are missing or lead to
// removed records, a pin claimed by two elements or by none, more than three lines leaving one
// node, and pin or symbol numbers that do not run 1, 2, ... without gaps or duplicates.
#pragma once

#include <cstdint>

#include "editor/records.h"
#include "translator/state.h"

// The reading steps share their names with the drawing's file readers (ReadLayout and READLAYOUT,
// AppendPinStruct and APPENDPINSTRUCT, ...); the namespace keeps the two apart.
namespace tables {

// Result of ReadLayout for findings already reported by the step that made them.
constexpr int READ_REPORTED = -3;

int LoadLayout(const Layout& layout);
int ReadLayout(const Layout& layout);

int PinCount(PinStruct* hPinFirst);
int ModelCount(ModelStruct* hModelFirst);
int MakroCount(MakroStruct* hMakroFirst);
int MakroIOSymCount(MakroIOSymStruct* hMakroIOSymFirst);
int LineCount(LineStruct* hLineFirst);

int ReadLineStructList(LineStruct* hLineFirst, int lineCount);
int ReadPinStructList(PinStruct* hPinFirst);
int ReadModelStructList(ModelStruct* hModelFirst);
int ReadMakroStructList(MakroStruct* hMakroFirst, int makroCount);
int ReadMakroIOSymStructList(MakroIOSymStruct* hMakroIOSymFirst, int symCount);

void AppendPinStruct(int32_t ID, uint8_t Type, int i);
void AppendModelStruct(const ModelData& data, int elementnr);
void AppendMakroStruct(const MakroData& data, int elementnr);
// One entry of a pin table: pin number and the pin's identifier.
void AppendPinInfo(uint8_t PinNr, int32_t pinId, int pinnr, int elementnr, int pinCount, uint8_t ELEMENTTYP);
void AppendMakroIOSymStruct(const MakroIOSymData& data, int32_t pinId, int elementnr, int& typcnt);

void s_sort_nodetab();
int s_check_flows();
void s_incr_node_cnt(char select, int node, int32_t connected_node);
void s_sort_elementtab();
void sort_element();

int s_find_node_index(int32_t id);
int s_find_element_index(int32_t id);
// Node index of an identifier, or -1 when no node carries it.
int s_node_index_of(int32_t id);

}  // namespace tables
