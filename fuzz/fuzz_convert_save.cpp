// libFuzzer target: any bytes as a drawing through the execute command, the save command and a
// read-back of the saved perspective, which must hold exactly the converted lines, all finite.
#include "app/main_form_commands.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The workspace and the read-back tables are too large to make per input; reusing them also
// tries every input after whatever the one before left behind.
kestrel::Workspace& workspace() {
    static const auto ws = kestrel::makeWorkspace();
    return *ws;
}

kestrel::DrawingTables& readBack() {
    static const auto t = std::make_unique<kestrel::DrawingTables>();
    return *t;
}

// The drawing is a file in memory, so the conversion reads it through the real file path.
const std::string& drawingPath(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("fuzz-drawing", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    return path;
}

// The save goes to memory-backed storage where there is some: a disk's fsync per input would
// make the run a thousand times slower and wear the disk. Workers of one run share the folder;
// each removes its file after every input, so a run leaves at most the empty folder.
const std::string& outputPath() {
    static const std::string path = [] {
        std::filesystem::path folder = std::filesystem::exists("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
        folder /= "kestrel-fuzz-convert";
        std::filesystem::create_directories(folder);
        return (folder / ("out-" + std::to_string(::getpid()) + ".jwc")).string();
    }();
    return path;
}

bool sameLine(const kestrel::LineRecord& a, const kestrel::LineRecord& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.pen == b.pen &&
           a.layer == b.layer;
}

// What was saved is what was converted, line for line, and nothing in it is infinite or NaN.
void checkSaved(const kestrel::ModelTables& m) {
    auto& t = readBack();
    std::int16_t variant = 0;
    int overflow = 0;
    kestrel::READFIRST(outputPath(), t, variant, overflow);
    if (variant != 0 && variant != 1) __builtin_trap();
    if (t.LineLast + 1 != m.PerspLineCount) __builtin_trap();
    for (int i = 0; i < m.PerspLineCount; ++i) {
        const auto& r = t.LineTable[i];
        if (!std::isfinite(r.x1) || !std::isfinite(r.y1) || !std::isfinite(r.x2) ||
            !std::isfinite(r.y2) || !sameLine(r, m.PerspLineTable[i]))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& ws = workspace();
    kestrel::BatchOptions options;
    options.inputs = {drawingPath(data, size)};
    options.output = outputPath();
    std::ostringstream messages;
    kestrel::BatchForm form(std::move(options), messages);
    form.registerInputs(ws.FileList);
    kestrel::BUTTON10_ON(ws, form);
    std::filesystem::remove(outputPath());
    kestrel::BUTTON2_ON(ws, form);
    // A source too short to take its settings from is refused before anything is written.
    if (form.text(kestrel::Control::TEXT6) == outputPath()) checkSaved(ws.model);
    std::filesystem::remove(outputPath());
    return 0;
}
