// Placeholder bodies; replaced by the object model.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "dovo/gk/gk.hpp"

namespace dovo::gk {

int32_t GkNewFile() { return kGkBadHandle; }
int32_t GkFileLoad(int32_t file, const std::string& path) { return kGkBadHandle; }
int32_t GkFileSave(int32_t file, const std::string& path) { return kGkBadHandle; }
int32_t GkFileGetLoad(int32_t file, int32_t index) { return kGkBadHandle; }
int32_t GkFileNewLoad(int32_t file) { return kGkBadHandle; }
int32_t GkDeleteFile(int32_t file) { return kGkBadHandle; }
int32_t IwSet3DIDir(const std::string& folder) { return kGkBadHandle; }
int32_t GkLoadNewPalletOuter(int32_t load, const std::string& path, int32_t scaleWord) { return kGkBadHandle; }
int32_t GkLoadNewBoxOuter(int32_t load) { return kGkBadHandle; }
int32_t GkLoadNewVTrayOuter(int32_t load) { return kGkBadHandle; }
int32_t GkLoadNewCutAwyOuter(int32_t load) { return kGkBadHandle; }
int32_t GkLoadFindOuterByName(int32_t load, const std::string& name) { return kGkBadHandle; }
int32_t GkLoadFindOuterByString(int32_t load, const std::string& text, int32_t propertyId) { return kGkBadHandle; }
int32_t GkLoadFindOuterByStringLevel(int32_t load, const std::string& text, int32_t level, int32_t propertyId) { return kGkBadHandle; }
int32_t GkLoadDeleteOuter(int32_t outer) { return kGkBadHandle; }
int32_t GkOuterNewInner(int32_t outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed) { return kGkBadHandle; }
int32_t GkOuterGetNumInners(int32_t outer) { return kGkBadHandle; }
int32_t GkOuterGetInnerBySequence(int32_t outer, int32_t sequenceNo) { return kGkBadHandle; }
int32_t GkOuterDeleteInner(int32_t inner) { return kGkBadHandle; }
int32_t GkOuterSetImageWrap(int32_t outer, const std::string& image, int32_t mode) { return kGkBadHandle; }
int32_t GkInnerGetOuter(int32_t inner) { return kGkBadHandle; }
int32_t GkInnerGetPos(int32_t inner, int32_t& x, int32_t& y, int32_t& z) { return kGkBadHandle; }
int32_t GkInnerGetOrientation(int32_t inner, int16_t& orientation) { return kGkBadHandle; }
int32_t GkInnerSetSequenceNo(int32_t inner, int32_t sequenceNo) { return kGkBadHandle; }
int32_t GkCutAwyOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1) { return kGkBadHandle; }
int32_t GkCutAwyOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1) { return kGkBadHandle; }
int32_t GkVTrayOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1, double h2, double h3, double h4, double h5) { return kGkBadHandle; }
int32_t GkVTrayOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1, double w2, double w3, double w4) { return kGkBadHandle; }
int32_t GkSetDouble(int32_t object, int32_t id, double value) { return kGkBadHandle; }
int32_t GkGetDouble(int32_t object, int32_t id, double& value) { return kGkBadHandle; }
int32_t GkSetLong(int32_t object, int32_t id, int32_t value) { return kGkBadHandle; }
int32_t GkGetLong(int32_t object, int32_t id, int32_t& value) { return kGkBadHandle; }
int32_t GkSetDWord(int32_t object, int32_t id, uint32_t value) { return kGkBadHandle; }
int32_t GkGetDWord(int32_t object, int32_t id, uint32_t& value) { return kGkBadHandle; }
int32_t GkSetWord(int32_t object, int32_t id, uint16_t value) { return kGkBadHandle; }
int32_t GkGetWord(int32_t object, int32_t id, uint16_t& value) { return kGkBadHandle; }
int32_t GkSetShort(int32_t object, int32_t id, int16_t value) { return kGkBadHandle; }
int32_t GkSetString(int32_t object, int32_t id, const std::string& value) { return kGkBadHandle; }
int32_t GkGetString(int32_t object, int32_t id, std::string& value) { return kGkBadHandle; }
int32_t GkLoadNewContext(int32_t load) { return kGkBadHandle; }
int32_t GkContextSetFocusOuter(int32_t context, int32_t outer) { return kGkBadHandle; }
int32_t GkContextSetCoordOuter(int32_t context, int32_t outer) { return kGkBadHandle; }
int32_t GkLoadDraw(int32_t load, int32_t context, QPainter* painter, int32_t flags) { return kGkBadHandle; }
int32_t GkLoadDeleteContext(int32_t context) { return kGkBadHandle; }
}  // namespace dovo::gk
