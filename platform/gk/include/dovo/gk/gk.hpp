// The geometry kernel: files of loads, outers (boxes, pallets, V-trays, cut-aways) with their inners, viewing
// contexts, drawing and the logger. Handles are process-unique int32_t values, 0 meaning none; a 0 or stale handle
// never crashes: finds give 0 and every other call a non-zero status. Statuses are 0 on success.
#pragma once

#include <cstdint>
#include <string>

#include "dovo/gk/properties.hpp"  // the property ids (dovo::gk::prop)

class QPainter;

namespace dovo::gk {

// Status values (the low 16 bits are 0 only on success).
inline constexpr int32_t kGkOk = 0;
inline constexpr int32_t kGkBadHandle = 1;    // 0, stale or wrong-kind handle
inline constexpr int32_t kGkBadArgument = 2;  // out-of-range index, face, orientation, ...
inline constexpr int32_t kGkFileError = 3;    // a file could not be read or written
inline constexpr int32_t kGkFormatError = 4;  // a file was read but its content is damaged
inline constexpr int32_t kGkNoLogPath = 5;    // GkLogError with no log path set

// ---- Files and loads -------------------------------------------------------------------------------------------
int32_t GkNewFile();                                        // a new empty kernel file
int32_t GkFileLoad(int32_t file, const std::string& path);  // read a load file (.DLF) into file, all or nothing
int32_t GkFileSave(int32_t file, const std::string& path);  // write file as a load file (atomic replace)
int32_t GkFileGetLoad(int32_t file, int32_t index);         // load by index from 0; 0 when none
int32_t GkFileNewLoad(int32_t file);                        // a new empty load in file
int32_t GkDeleteFile(int32_t file);                         // the file with its loads and all they hold
int32_t IwSet3DIDir(const std::string& folder);             // folder of the kernel's pictures (image wraps)

// ---- Outers ----------------------------------------------------------------------------------------------------
// A pallet outer from a pallet file (every kind; see platform/gk/README.md): one inner per board of the board
// table, in table order. The table's millimetres are multiplied by scale_word when it is above 0, else taken as they
// are (scale_word 0: kernel unit 1 mm; 1000: kernel unit 1/1000 mm). A pallet bin (kind 7) gets three inners from
// its header: runner, runner, deck. Returns 0 when the file cannot be read.
int32_t GkLoadNewPalletOuter(int32_t load, const std::string& path, int32_t scale_word);
int32_t GkLoadNewBoxOuter(int32_t load);
int32_t GkLoadNewVTrayOuter(int32_t load);
int32_t GkLoadNewCutAwyOuter(int32_t load);
int32_t GkLoadFindOuterByName(int32_t load, const std::string& name);  // string property 0
int32_t GkLoadFindOuterByString(int32_t load, const std::string& text, int32_t property_id);
int32_t GkLoadFindOuterByStringLevel(int32_t load, const std::string& text, int32_t level, int32_t property_id);
int32_t GkLoadDeleteOuter(int32_t outer);  // also removes every inner elsewhere that places this outer

// ---- Inners ----------------------------------------------------------------------------------------------------
// orientation 0-23 (see README); placed = the outer the inner places. Returns the inner handle or 0.
int32_t GkOuterNewInner(int32_t outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed);
int32_t GkOuterGetNumInners(int32_t outer);  // 0 for a bad handle
int32_t GkOuterGetInnerBySequence(int32_t outer, int32_t sequence_no);
int32_t GkOuterDeleteInner(int32_t inner);
int32_t GkOuterSetImageWrap(int32_t outer, const std::string& image, int32_t mode);
int32_t GkInnerGetOuter(int32_t inner);  // the placed outer
int32_t GkInnerGetPos(int32_t inner, int32_t& x, int32_t& y, int32_t& z);
int32_t GkInnerGetOrientation(int32_t inner, int16_t& orientation);
int32_t GkInnerSetSequenceNo(int32_t inner, int32_t sequence_no);

// ---- Face shapes of V-tray and cut-away outers (face 0-5) ------------------------------------------------------
int32_t GkCutAwyOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1);
int32_t GkCutAwyOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1);
int32_t GkVTrayOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1, double h2, double h3, double h4,
                                  double h5);
int32_t GkVTrayOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1, double w2, double w3, double w4);

// ---- Typed properties by id on any object ----------------------------------------------------------------------
// Short, Word, Long and DWord share one integer store per object; Double and String have their own. An unset
// property reads 0 or empty (status 0). Getters leave 0 / empty in the out-value on failure.
int32_t GkSetDouble(int32_t object, int32_t id, double value);
int32_t GkGetDouble(int32_t object, int32_t id, double& value);
int32_t GkSetLong(int32_t object, int32_t id, int32_t value);
int32_t GkGetLong(int32_t object, int32_t id, int32_t& value);
int32_t GkSetDWord(int32_t object, int32_t id, uint32_t value);
int32_t GkGetDWord(int32_t object, int32_t id, uint32_t& value);
int32_t GkSetWord(int32_t object, int32_t id, uint16_t value);
int32_t GkGetWord(int32_t object, int32_t id, uint16_t& value);
int32_t GkSetShort(int32_t object, int32_t id, int16_t value);
int32_t GkSetString(int32_t object, int32_t id, const std::string& value);
// Returns the number of bytes in value (0 when unset or empty), or -1 for a bad handle.
int32_t GkGetString(int32_t object, int32_t id, std::string& value);

// ---- Contexts and drawing --------------------------------------------------------------------------------------
int32_t GkLoadNewContext(int32_t load);
int32_t GkContextSetFocusOuter(int32_t context, int32_t outer);
int32_t GkContextSetCoordOuter(int32_t context, int32_t outer);
// Draws the context's focus outer with what it holds into painter, fitted to the view rectangle (context
// properties 210-213). flags is reserved (pass 0).
int32_t GkLoadDraw(int32_t load, int32_t context, QPainter* painter, int32_t flags);
int32_t GkLoadDeleteContext(int32_t context);

// ---- Logger ----------------------------------------------------------------------------------------------------
inline constexpr int32_t kGkLogOn = 1;  // flag bit: GkLogError writes (the default)
int32_t GkLogSetFlags(int32_t flags);
int32_t GkLogSetPath(const std::string& path);
// Appends exactly text and CR LF to the current log path, opening and closing the file for this one line.
int32_t GkLogError(const std::string& text);

}  // namespace dovo::gk
