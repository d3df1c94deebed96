#pragma once
// The load file: fixed little-endian records, read in versions 1, 2 and 3 and always written as version 3.
//
//   header             1773 bytes
//   inner-type records  248 bytes each, as many as the header's inner-type count (short at 1386)
//   box records          20 bytes each, as many as the header's box count (short at 52)
//   flag record          38 bytes   (version 2 and 3)
//   axle record         138 bytes   (version 3)
//   zone record          54 bytes   (version 3)
//
// The header, flag, axle and zone records live in CLoadModel as one image; every byte the editor does not interpret
// is written back as it was read.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/model_message.hpp"

namespace dovo::editor {

// --- Archive -------------------------------------------------------------------------------------------------------
// Causes of an archive error, numbered as the class library numbers them.
enum ArchiveCause : int {
    kArchiveNone = 0,
    kArchiveGeneric = 1,
    kArchiveReadOnly = 2,
    kArchiveEndOfFile = 3,
    kArchiveWriteOnly = 4,
    kArchiveBadIndex = 5,
    kArchiveBadClass = 6,
    kArchiveBadSchema = 7,  // values the layout cannot hold (a scale of 0, a negative count)
};
struct CArchiveException : std::runtime_error {
    explicit CArchiveException(int cause);
    int cause;
};

// Causes of a file error, numbered as the class library numbers them.
enum FileCause : int {
    kFileNone = 0,
    kFileGeneric = 1,
    kFileNotFound = 2,
    kFileBadPath = 3,
    kFileTooManyOpen = 4,
    kFileAccessDenied = 5,
    kFileInvalid = 6,
    kFileDiskFull = 13,
    kFileHardIO = 10,
};
struct CFileException : std::runtime_error {
    CFileException(int cause, long os_error);
    int cause;
    long os_error;
};
// The file cause for an errno value.
int FileCauseFromErrno(int error);

// Everything a read depends on besides the file, fixed before the read begins. From the settings file: the folder
// of the pallet files ([Pallet] Path), the folder of nested loads ([PalletLoadOuter] Path) and the floor grid's steps
// ([SpaceGrid] EnglishGridIncrement and MetricGridIncrement); the defaults are what a settings file without them
// gives. From the command line: the units forced on every load read (-E English, -M metric; with both, metric).
struct LoadReadSettings {
    std::string pallet_folder = "..\\PALLETS\\";
    std::string nested_load_folder;
    int32_t english_grid_step = 914;
    int32_t metric_grid_step = 1000;
    bool force_english = false;
    bool force_metric = false;

    // The settings file's part; the forced units stay off.
    static LoadReadSettings FromProfile(const std::string& settings_file);
};

// The nested loads one read has read, by their file's identity (device and inode), so another spelling of a name or
// a link to the file finds the same model: every type of the read that names a file, in the load or in any of its
// nested loads, shares its model.
using NestedLoadModels = std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<CLoadModel>>;

// Store or load mode over bytes in memory: a loading archive reads exactly what is asked or throws the end-of-file
// archive error; a storing archive collects the bytes that the caller then writes whole.
class CArchive {
public:
    enum Mode { kStore, kLoad };
    explicit CArchive(Mode mode, std::string bytes = {});
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    bool IsLoading() const { return mode_ == kLoad; }
    bool IsStoring() const { return mode_ == kStore; }
    void Read(void* destination, std::size_t n);
    void Write(const void* source, std::size_t n);
    const std::string& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    // The settings a read through this archive uses (the defaults unless given).
    const LoadReadSettings& ReadSettings() const { return read_settings_; }
    void SetReadSettings(LoadReadSettings settings) { read_settings_ = std::move(settings); }
    // What the read has to say to the person, in the order it met it; kept also when the read fails part way.
    ModelMessages& Messages() { return *messages_; }
    const ModelMessages& Messages() const { return *messages_; }
    // The nested loads of the whole read this archive is part of.
    NestedLoadModels& NestedLoads() { return *nested_loads_; }
    // A nested load's read is a part of the outer read: the outer read's settings, its messages go with the outer
    // read's (in the order they are met, also when the nested read fails), and it shares the nested loads read.
    void ReadAsPartOf(CArchive& outer) {
        read_settings_ = outer.read_settings_;
        messages_ = outer.messages_;
        nested_loads_ = outer.nested_loads_;
    }
    bool IsPartOfAnotherRead() const { return nested_loads_ != &own_nested_loads_; }

private:
    Mode mode_;
    std::string bytes_;
    std::size_t position_ = 0;
    LoadReadSettings read_settings_;
    ModelMessages own_messages_;
    ModelMessages* messages_ = &own_messages_;
    NestedLoadModels own_nested_loads_;
    NestedLoadModels* nested_loads_ = &own_nested_loads_;
};

// Reading a whole file for a loading archive: null when the file cannot be opened or is not a regular file (a FIFO or
// a device is refused without waiting); a read error after the open throws CFileException.
std::unique_ptr<CArchive> OpenLoadingArchive(const std::string& path);

// --- Limits --------------------------------------------------------------------------------------------------------
inline constexpr int kMaxInnerTypes = 100;  // entries of the header's per-type table
inline constexpr int kMaxLoadLayers = 246;  // layers whose pad bit the flag record holds
inline constexpr int kMaxBoxes = 32767;     // the header's box count is a short

// The ranges of what a file may hold. A read refuses a file outside them as damaged (the archive error
// kArchiveBadSchema, as for a negative count) before it does any arithmetic with the value, so no sum or product the
// editor makes of a load's sizes and positions can leave 32 bits:
// - the scale: 1 to 32767 units per millimetre;
// - every size, position and distance the reader turns into units (the header's outer, overhang, reference and
//   limit measures, the inner types' sizes, the box records' coordinates, the axle positions and zone ends): a
//   number whose units lie within +-kMaxFileUnits (six of them add up within 32 bits, and the longest sum the editor
//   makes of them, a box's position seen from the far corner, adds no more); an inner type's sizes are not negative;
// - the weights (the inner types' weights per box, the outer weight, the maximum gross weight, the permitted and
//   unladen axle loads): numbers of 0 or more;
// - the counts: inner types and boxes 0 or more (they are shorts). Axle counts beyond 0 to 4 and zone counts beyond
//   0 to 3 are read and kept in the file; the load then has no axles or no zones.
// The pallet-file reader holds its boards to the same units; a pallet beyond them is not read (the outer then comes
// from the header sizes).
inline constexpr int32_t kMaxFileUnits = (1 << 28) - 1;  // 2.68 km at 100 units per millimetre
// The boxes one read shows in full: the load's own and those of its nested loads through every level, a nested load
// counted once for each box of the type that holds it (and at least once, for the type's preview). The loads are
// opened up level by level from the top; from the first load whose nested loads would pass the bound on, the types of
// kind 400 of that load and of every load after it are read as plain boxes of their size, as when the nested file
// cannot be opened, and keep their link in the file.
inline constexpr int64_t kMaxShownBoxes = 100000;
inline constexpr int kMaxAxles = 4;
inline constexpr int kMaxZones = 3;

// A load that the record layout cannot hold; nothing is written. Its message says what the load has too many of.
struct LoadLimitError : std::runtime_error {
    explicit LoadLimitError(ModelMessage limit);
    ModelMessage message;
};

// --- Record codecs -------------------------------------------------------------------------------------------------
BoxRecord DecodeBoxRecord(const uint8_t* bytes);
void EncodeBoxRecord(const BoxRecord& record, uint8_t* bytes);

// --- Whole files ---------------------------------------------------------------------------------------------------
enum class LoadFileStatus {
    Ok,
    CannotOpen,  // the file could not be opened; no message (the caller says "Can't open file.")
    Failed,      // a read error, the last of the read's messages (kFileError, kArchiveError); the editor ends
};
// What a read of a load file came to: the status, the model (only when Ok) and the messages for the person, in the
// order the read met them (blocks of unknown types, in the load and its nested loads, then a read error).
struct LoadFileRead {
    LoadFileStatus status = LoadFileStatus::CannotOpen;
    std::unique_ptr<CLoadModel> model;
    ModelMessages messages;
};
// Reads the load at path into a new main model (its document path set to path) with the settings given; nothing else
// is read from outside. On any failure no model is returned, so a half-read load is never shown.
LoadFileRead ReadLoadFile(const std::string& path, const LoadReadSettings& settings);

// What a save came to: saved, or not with the message that says why.
struct LoadFileSave {
    bool saved = false;
    ModelMessages messages;
    explicit operator bool() const { return saved; }
};
// Writes the model as a version 3 file: a temporary file in the same folder renamed over path. The stamp comes from
// the model's document path. A load beyond the layout's limits (kTooMany...), or a failed write (kSaveFailed), is
// not saved and leaves the old file as it was.
LoadFileSave SaveLoadFile(CLoadModel& model, const std::string& path);

// --- Pallet files --------------------------------------------------------------------------------------------------
// The editor's reader of pallet files: every board size becomes an inner type of outer_types, every board a one-box
// block of layer0 (millimetres; the caller converts to units). 1 when the pallet was read, 0 otherwise.
inline constexpr int kPalletMaxRows = 10;
inline constexpr int kPalletMaxBoards = 50;
inline constexpr int kPalletMaxSizes = 20;
inline constexpr int kPalletMaxNumbers = 1000;
int ReadPalletFile(CLoadModel& model, const std::string& path, InnerTypeList& outer_types, BlockList& layer0);

}  // namespace dovo::editor
