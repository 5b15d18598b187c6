#include "editor/modelbmps.h"

#include <string>
#include <unordered_map>

#include "platform/paths.h"
#include "platform/picture.h"

const char* const kModelPictureNames[MODEL_PICTURE_COUNT] = {
    "D",       "I",       "P",      "PT1",    "AND",    "NOT",    "OR",
    "ADD",     "DIVID",   "MULT",   "SIN",    "SUB",    "WURZEL", "ABSG",
    "BEGRENZ", "DREIECK", "IMPULS", "SPRUNG", "IP_ADU", "IP_DAU", "DEFMODEL",
};
const char* const kDefaultModelPicture = "DEFMODEL";

void RegisterBlankModelPictures() {
  for (const char* name : kModelPictureNames) {
    if (platform::PictureResourceExists(name)) continue;
    platform::RegisterBlankPicture(name, MODEL_PICTURE_WIDTH, MODEL_PICTURE_HEIGHT);
  }
}

namespace {

void EnsureModelPictures() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterBlankModelPictures();
}

// The key under which blocks share a picture: the name folded the way resource names are.
std::string SharingKey(const ModelStruct* m) { return platform::UpperCase(std::string(FieldText(m->info.ModelName))); }

}  // namespace

platform::Picture* LoadModelPicture(std::string_view name) {
  EnsureModelPictures();
  std::string n(name);
  if (platform::Picture* p = platform::LoadPicture(n)) return p;
  return platform::LoadPicture(kDefaultModelPicture);
}

void READMODELBMPS(ModelStruct* first) {
  std::unordered_map<std::string, platform::Picture*> shared;
  for (ModelStruct* m = first; m; m = m->hNext) {
    std::string key = SharingKey(m);
    if (m->hBmp) {
      // A block that already shows a picture keeps it and lends it to later blocks.
      shared.emplace(key, m->hBmp);
      continue;
    }
    auto it = shared.find(key);
    if (it != shared.end()) {
      m->hBmp = it->second;
      continue;
    }
    m->hBmp = LoadModelPicture(key);
    if (m->hBmp) shared.emplace(key, m->hBmp);
  }
}

void FREEMODELBMPS(ModelStruct* first) {
  // A picture goes when its last holder lets go, however the holders are spread over the list.
  std::unordered_map<platform::Picture*, int> holders;
  for (ModelStruct* m = first; m; m = m->hNext)
    if (m->hBmp) ++holders[m->hBmp];
  for (ModelStruct* m = first; m; m = m->hNext) {
    platform::Picture* p = m->hBmp;
    m->hBmp = nullptr;
    if (p && --holders[p] == 0) platform::DestroyPicture(p);
  }
}
