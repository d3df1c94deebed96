// The geometry kernel: files of loads, outers (boxes, pallets, V-trays, cut-aways) with their inners, viewing
// contexts, drawing, reports with their pages and annotations, and the logger. Handles are process-unique int32_t
// values, 0 meaning none; a 0 or stale handle never crashes: finds give 0 and every other call a non-zero status.
// Statuses are 0 on success.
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
// Our own: why the last GkFileLoad failed, one line for a person ("" after a load that succeeded).
std::string GkFileLoadError();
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

// ---- Reports, pages and annotations -----------------------------------------------------------------------------
// A load holds reports in order. A report holds pages 0 to N-1 (page 0 exists and is never shown), one page size,
// a view state (display rectangle, page origin, zoom) and a current page, which is 1 for a report just read or made.
// A page holds static items (texts, lines, rectangles, pictures of outers, layer plans, picture files) and text
// annotations, drawn in the order they were made.
//
// Page units are 1/96 inch, x to the right and y downwards from the page's top-left corner. Preview maps a page
// point to the device as  device = page x scale + (ox, -oy)  with (ox, oy) from GkRptSetPageOrg; a viewer that
// scrolls by (h, v) passes (-h, +v) and maps a mouse point back to the page by adding h and v. The zoom z gives the
// scale: 1 + z / 80 for z from -60 to 0 (0 is 100%, -20 75%, -40 50%, -60 25%), 1 above 0, and below -60 the page
// fitted into the display rectangle. At zoom 0 one page unit is one device pixel. Preview is not clipped to the
// display rectangle. Colours are 0x00BBGGRR (the top byte is ignored); flags are 16-bit, -1 for true. Font sizes are
// kernel units: the point size x 15 / 10 (15 twips to a pixel at 96 dots per inch), so kernel size 18 is 12 points.
// Fills and 1-pixel borders are drawn without antialiasing. Texts are Windows-1252 bytes, sized in page units on
// every device, so a printed page looks like its preview.
struct GkRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct GkPoint {
    int32_t x = 0, y = 0;
};
inline constexpr int16_t kGkHitAnchor = 1;    // GkRptPageGetAnnotation's part: the anchor alone (a move takes it alone)
inline constexpr int16_t kGkHitBox = 4;       //   the box (a move takes the box and its anchor)
inline constexpr int32_t kGkPrintFull = 0;    // GkRptOnPrint modes: everything
inline constexpr int32_t kGkPrintDraft = 1;   //   no fills: pictures of outers as outlines, picture files as frames
inline constexpr int32_t kGkPrintFast = 2;    //   texts and lines: every picture as its frame
inline constexpr int32_t kGkMaxPages = 9999;  // pages of a report, page 0 included
inline constexpr int32_t kGkMaxPageSize = 9600;         // page width and height (100 inches)
inline constexpr int32_t kGkMaxPageCoordinate = 32767;  // item coordinates lie within +-this
inline constexpr int32_t kGkMaxTextBytes = 32767;       // a text or font name of an item
inline constexpr int16_t kGkDefaultFontSize = 16;
inline constexpr const char* kGkDefaultFont = "Arial";  // for an empty font name

int32_t GkLoadGetNumReports(int32_t load);                // 0 for a bad handle
int32_t GkLoadGetReport(int32_t load, int32_t index);     // index from 0; 0 when out of range
int32_t GkLoadDeleteReport(int32_t report);               // with its pages and items
int32_t GkRptGetNumPages(int32_t report);                 // N: one more than the last page number; 0 for a bad handle
int32_t GkRptSetPageNo(int32_t report, int32_t page_no);  // the current page, 0 to N-1
int32_t GkRptGetPage(int32_t report, int32_t page_no);    // page handle; 0 when out of range
int32_t GkRptSetDisplayRect(int32_t report, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t GkRptSetPageOrg(int32_t report, int32_t x, int32_t y);
int32_t GkRptSetZoom(int32_t report, int32_t zoom);
// Paints page page_no with the report's view state: white paper with a grey edge, then its items. A page out of
// range draws nothing and fails.
int32_t GkRptOnPreview(int32_t report, QPainter* painter, int32_t page_no);
// Prints page page_no scaled to fit the painter's device, from its top-left corner, in mode 0 full, 1 draft or
// 2 fast; adds no page break. The modes without fills draw in black ink the texts of annotations and every text
// over a filled rectangle. A page out of range draws nothing and fails.
int32_t GkRptOnPrint(int32_t report, QPainter* painter, int32_t page_no, int32_t mode);

// Hit test at a page point, topmost annotation first: within 4 pixels of its anchor gives part 1, its box grown by
// 2 pixels part 4 (pixels at zoom 0). Returns the item, or 0 with part 0.
int32_t GkRptPageGetAnnotation(int32_t page, int32_t x, int32_t y, int16_t& part);
int32_t GkRptPageGetItem(int32_t page, int32_t index);  // the page's annotations from 0, in the order made
// The getters of an annotation leave their outputs as passed when the item is not a live annotation.
int32_t GkRptPageAnnoGetRect(int32_t item, GkRect& rect);
int32_t GkRptPageAnnoGetInfo(int32_t item, std::string& text, std::string& font_name, int16_t& size, int16_t& bold,
                             uint32_t& background, uint32_t& text_colour, uint32_t& border, GkRect& rect,
                             GkPoint& anchor);
// Move (part 1: the anchor, part 4: the box and its anchor) or resize an annotation, then, when painter is given,
// show it there with the report's view state: the old area (handles included) is filled with erase_colour and the
// page repainted inside it, then the annotation is drawn, with its eight 7 x 7 handles when show is not 0.
// A move by 0, 0 with part 4 only redraws.
int32_t GkRptPageAnnoMove(int32_t item, int32_t dx, int32_t dy, int16_t part, QPainter* painter, uint32_t erase_colour);
int32_t GkRptPageAnnoResize(int32_t item, const GkRect& rect, QPainter* painter, uint32_t erase_colour, int16_t show);
int32_t GkRptPageDeleteItem(int32_t page, int32_t item);  // fails for an item of another page
// A new annotation on the report's current page: box (left, top, width, height), anchor (anchor_x, anchor_y). An empty
// font name takes kGkDefaultFont, a size below 1 kGkDefaultFontSize; a text is cut to kGkMaxTextBytes and
// coordinates are held within kGkMaxPageCoordinate. Report 0 or a current page out of range gives 0 and makes
// nothing.
int32_t GkRptDrawAnno(int32_t report, const std::string& text, int32_t style, const std::string& font_name,
                      int16_t size, int16_t bold, int32_t left, int32_t top, int32_t width, int32_t height,
                      uint32_t background, uint32_t text_colour, uint32_t border, int32_t anchor_x, int32_t anchor_y);

// ---- Report builders (our own: the sample builder and the tests make reports with these) -----------------------
// Each gives the new handle, or 0 and makes nothing for a bad handle or a value out of range (page size 1 to
// kGkMaxPageSize, coordinates within kGkMaxPageCoordinate, texts up to kGkMaxTextBytes, font size 1 to 32767).
inline constexpr uint32_t kGkNoColour = 0xFFFFFFFFu;  // a rectangle without fill or without border
inline constexpr int32_t kGkAlignLeft = 0;
inline constexpr int32_t kGkAlignCentre = 1;
inline constexpr int32_t kGkAlignRight = 2;
int32_t GkLoadNewReport(int32_t load, int32_t page_width, int32_t page_height);  // with its page 0
int32_t GkRptNewPage(int32_t report);                                            // page N; 0 past kGkMaxPages
int32_t GkRptGetPageSize(int32_t report, int32_t& width, int32_t& height);       // 0, 0 for a bad handle
// The device pixels a page covers in preview at the report's zoom and display rectangle, its grey edge included
// (a viewer's scroll ranges); 0, 0 for a bad handle.
int32_t GkRptGetPreviewSize(int32_t report, int32_t& width, int32_t& height);
// A text in its box, one line or wrapped at words, vertically centred.
int32_t GkRptPageAddText(int32_t page, const GkRect& box, const std::string& text, const std::string& font_name,
                         int16_t size, int16_t bold, uint32_t colour, int32_t align);
int32_t GkRptPageAddLine(int32_t page, const GkPoint& from, const GkPoint& to, uint32_t colour, int32_t width);
int32_t GkRptPageAddRect(int32_t page, const GkRect& box, uint32_t fill, uint32_t border);
// A picture of an outer of the report's load, drawn as GkLoadDraw draws it, fitted into the box.
int32_t GkRptPageAddOuterPicture(int32_t page, const GkRect& box, int32_t outer);
// The plan of an outer from above: its footprint and the footprint of each inner, outlined and numbered by sequence
// number from 1, fitted into the box (length to the right, width downwards).
int32_t GkRptPageAddLayerPlan(int32_t page, const GkRect& box, int32_t outer);
// A picture file of the kernel's picture folder (IwSet3DIDir) by bare file name, fitted into the box keeping its
// proportions; a missing or unreadable file draws an empty frame.
int32_t GkRptPageAddPictureFile(int32_t page, const GkRect& box, const std::string& name);

// ---- Logger ----------------------------------------------------------------------------------------------------
inline constexpr int32_t kGkLogOn = 1;  // flag bit: GkLogError writes (the default)
int32_t GkLogSetFlags(int32_t flags);
int32_t GkLogSetPath(const std::string& path);
// Appends exactly text and CR LF to the current log path, opening and closing the file for this one line.
int32_t GkLogError(const std::string& text);

}  // namespace dovo::gk
