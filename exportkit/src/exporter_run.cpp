#include "dovo/exportkit/exporter_run.hpp"

#include <filesystem>
#include <new>

#include "dovo/exportkit/environment.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::exportkit {

namespace {

using dovo::win::Trim;

std::string& TokenSlot(std::array<std::string, 10>& tokens, std::size_t k) {
    if (k < 1 || k > tokens.size()) {
        throw dovo::win::SuiteError(dovo::win::kSubscriptOutOfRange,
                                    dovo::win::ErrorDescription(dovo::win::kSubscriptOutOfRange));
    }
    return tokens[k - 1];
}

// A write of the exchange file fails silently, as the suite has it, except where another process held the file's
// lock past the bound: then the run's outcome cannot be given, and the run fails with the busy file in its log.
void NoteExchangeWrite(bool written, const std::string& exchange_file) {
    if (!written && dovo::win::LastWriteError() == std::errc::device_or_resource_busy) {
        dovo::win::ThrowWriteError(dovo::win::LastWriteError(), exchange_file);
    }
}

}  // namespace

CommandTokens::CommandTokens(const std::string& command_text) {
    const std::string text = Trim(command_text);
    std::size_t p = 0;
    std::size_t k = 1;
    for (;;) {
        const std::size_t q = text.find('"', p);
        if (q == std::string::npos) {
            if (p < text.size()) {
                TokenSlot(tokens_, k) = Trim(text.substr(p));
            }
            return;
        }
        TokenSlot(tokens_, k) = text.substr(p, q - p);
        p = q + 1;
        ++k;
    }
}

ExporterStart BeginExport(ExportKit& kit, const ExporterNames& names) {
    ExporterStart start;
    kit.ResetLogFile();
    start.ExchangeFile = ExchangeFilePath();
    kit.ErrorList.assign(1, std::string());
    if (!dovo::win::FileExists(start.ExchangeFile)) {
        dovo::gk::GkLogSetPath(kit.LogPath);
        kit.ErrorList[0] = names.utility +
                           " utility requires dovo pack to work. If you have dovo pack installed, open and close "
                           "dovo pack to establish a link.";
        dovo::gk::GkLogError(kit.ErrorList[0]);
        kit.ErrorFlag = true;
    } else {
        NoteExchangeWrite(dovo::win::WriteProfileSection(names.returns_section, {}, start.ExchangeFile),
                          start.ExchangeFile);
        NoteExchangeWrite(
            dovo::win::WriteProfileString(names.returns_section, "logfile", kit.LogPath, start.ExchangeFile),
            start.ExchangeFile);
        dovo::gk::GkLogSetPath(kit.LogPath);
        dovo::gk::GkLogError(names.utility + " utility crashed unexpectedly.");
    }

    start.AppFolder = AddBackslash(dovo::win::ProgramFolder());
    const std::string setup = start.AppFolder + "dvsetup.ini";
    if (!dovo::win::FileExists(setup)) {
        kit.RecordError(names.utility + " utility is in an invalid location");
    }
    if (!kit.ErrorFlag) {
        const std::string tutor = dovo::win::GetProfileString("Paths", "Tutor", "", setup, 512);
        if (tutor.empty()) {
            kit.RecordError("Invalid Tutor Path. Run 'MENDO32.exe' to fix problem.");
        } else {
            start.TutorPath = tutor;
        }
    }
    return start;
}

void FinishExport(ExportKit& kit, const ExporterNames& names, const std::string& exchange_file) {
    if (kit.ErrorFlag) {
        kit.WriteErrorsToLog();
    } else {
        kit.ResetLogFile();
        NoteExchangeWrite(dovo::win::WriteProfileString(names.returns_section, "success", "1", exchange_file),
                          exchange_file);
    }
    NoteExchangeWrite(dovo::win::WriteProfileString("SkidbookUtility", "ActiveCon", "0", exchange_file), exchange_file);
}

void LogFailure(ExportKit& kit, int number, const std::string& description) {
    kit.ResetLogFile();
    dovo::gk::GkLogSetPath(kit.LogPath);
    dovo::gk::GkLogError("Error Code=" + std::to_string(number) + " " + description);
}

int RunExporter(const ExporterNames& names, const std::function<void(ExportKit&, const ExporterStart&)>& steps) {
    // Every file the run writes (exchange file, pictures, export) still goes through a temporary file and a rename,
    // but the run waits for the disk once: the export file is synced with everything before it when it takes its
    // name, and what the run writes after it (its outcome in the exchange file) when the run ends.
    const dovo::win::ScopedSyncBatch one_sync;
    ExportKit kit(names.log_file);
    int number = 0;
    std::string description;
    try {
        const ExporterStart start = BeginExport(kit, names);
        steps(kit, start);
        FinishExport(kit, names, start.ExchangeFile);
        return kit.ErrorFlag ? 1 : 0;
    } catch (const dovo::win::SuiteError& e) {
        number = e.number;
        description = e.description;
    } catch (const std::bad_alloc&) {
        number = dovo::win::kOutOfMemory;
        description = dovo::win::ErrorDescription(number);
    } catch (const std::filesystem::filesystem_error& e) {
        number = dovo::win::ErrorNumberFrom(e.code());
        description = dovo::win::ErrorDescription(number);
    } catch (const std::exception& e) {
        number = dovo::win::kInvalidArgument;
        description = dovo::win::ErrorDescription(number) + " (" + e.what() + ")";
    }
    try {
        LogFailure(kit, number, description);
    } catch (...) {
        // Nothing more can be reported: the run ends without a log.
    }
    return 2;
}

}  // namespace dovo::exportkit
