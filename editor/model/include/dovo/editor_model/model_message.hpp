#pragma once
// What the model has for the person. The model shows nothing: a read, a save, the binding of blocks to their inner
// types, the dictionary and the colour table give back their messages, in the order they met them, and the user
// interface words them and shows each in the application's message box (dovo/editor_ui/messages.hpp).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dovo::editor {

struct ModelMessage {
    enum class Id {
        kDictionaryNotOpened,  // text: what the settings file gives to say so
        kErrorNumber,          // numbers[0]: the editor's error number (2800 to 2803: the colour table)
        kFileError,            // a load file that could not be read whole: numbers: the cause, the system's error
        kArchiveError,         // a damaged load file: numbers[0]: the cause
        kInnerTypeNotFound,    // a block names an inner type the load lacks: numbers[0]: the type's number
        kTooManyInnerTypes,    // a load beyond the file's layout: numbers: what the load has, what a file holds
        kTooManyLayers,
        kTooManyBoxes,
        kSaveFailed,      // numbers[0]: the suite's error number of the failed write; text: the path
        kBlockNotInList,  // a block to explode that its list does not hold
    };
    Id id = Id::kErrorNumber;
    std::array<int64_t, 2> numbers{};
    std::string text;

    friend bool operator==(const ModelMessage&, const ModelMessage&) = default;
};
using ModelMessages = std::vector<ModelMessage>;

}  // namespace dovo::editor
