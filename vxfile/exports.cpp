// The C boundary of libVX300.so: the only place with extern "C". Every
// export catches everything and returns its one-byte code.
#define VEXAL_BUILDING_LIBRARY 1
#include "vxfile/vexal.h"

#include "vxfile/Library.h"

#include <new>
#include <string>

namespace {

// Each export turns its C arguments into C++ ones and runs one operation on the process-wide
// Library inside guarded, so no exception from that operation reaches the C caller. The exports
// share that one state: an image held by vexal_ReadVexalFlat is what vexal_CopyFlat later copies,
// until the structures are emptied or another export reads. A null path becomes an empty string
// here, because building a std::string from a null pointer is undefined.
std::string text(const char *s)
{
    return s != nullptr ? std::string(s) : std::string();
}

// Runs body on the library and passes its byte through. After an exception the structures are
// emptied, so a half-filled event cannot be copied later, and the result is NoMemory (6) whatever
// was thrown; only the log line tells the two cases apart.
template <typename F> unsigned char guarded(const char *name, F &&body)
{
    auto &library = vxfile::Library::instance();
    try {
        return body(library);
    } catch (const std::bad_alloc &) {
        library.clearStructures();
        library.log().linef("%s: out of memory", name);
    } catch (...) {
        library.clearStructures();
        library.log().linef("%s: internal failure", name);
    }
    return static_cast<unsigned char>(vxfile::Code::NoMemory);
}

} // namespace

extern "C" {

VEXAL_API unsigned char InitVexalDll(const char *log_path)
{
    return guarded("InitVexalDll", [&](vxfile::Library &l) -> unsigned char {
        // Here 1 means success, the reverse of the Code results, where 0 does.
        return l.init(text(log_path)) ? 1 : 0;
    });
}

VEXAL_API unsigned char vexal_OpenLogFile(const char *log_path)
{
    // The result of guarded is dropped, so even a caught exception gives 0.
    guarded("vexal_OpenLogFile", [&](vxfile::Library &l) -> unsigned char {
        l.openLog(text(log_path));
        return 0;
    });
    return 0;
}

VEXAL_API unsigned char vexal_CloseLogFile(void)
{
    guarded("vexal_CloseLogFile", [](vxfile::Library &l) -> unsigned char {
        l.closeLog();
        return 0;
    });
    return 0;
}

VEXAL_API unsigned char vexal_ProcessDownloads(const char *in_path, const char *out_path)
{
    return guarded("vexal_ProcessDownloads", [&](vxfile::Library &l) {
        return static_cast<unsigned char>(l.processDownloads(text(in_path), text(out_path)));
    });
}

VEXAL_API unsigned char vexal_ReadVexalCreateTmp(const char *in_path, const char *tmp_path)
{
    return guarded("vexal_ReadVexalCreateTmp", [&](vxfile::Library &l) {
        return static_cast<unsigned char>(l.readCreateTmp(text(in_path), text(tmp_path)));
    });
}

VEXAL_API unsigned char vexal_ReadVexalFlat(const char *in_path, unsigned char *flat,
                                            unsigned long capacity, unsigned long *flat_length)
{
    // Zeroed before the guarded call, so the caller reads 0 if an exception cuts the read short.
    if (flat_length != nullptr)
        *flat_length = 0;
    return guarded("vexal_ReadVexalFlat", [&](vxfile::Library &l) {
        std::size_t length = 0;
        // A null flat forces the capacity to 0: null with 500 asks for the length alone.
        const vxfile::Code code = l.readFlat(text(in_path), flat, flat ? capacity : 0, length);
        if (flat_length != nullptr)
            *flat_length = length;
        return static_cast<unsigned char>(code);
    });
}

VEXAL_API unsigned char vexal_CopyFlat(unsigned char *flat, unsigned long capacity)
{
    return guarded("vexal_CopyFlat", [&](vxfile::Library &l) {
        return static_cast<unsigned char>(l.copyFlat(flat, flat ? capacity : 0));
    });
}

VEXAL_API unsigned char vexal_ClearStructures(void)
{
    guarded("vexal_ClearStructures", [](vxfile::Library &l) -> unsigned char {
        l.clearStructures();
        return 0;
    });
    return 0;
}

VEXAL_API unsigned char vexal_UpdateDetails(const char *path, const char *company,
                                            const char *operator_name, const char *location,
                                            const char *notes, long distance_hundredths,
                                            long weight_hundredths)
{
    return guarded("vexal_UpdateDetails", [&](vxfile::Library &l) {
        vxfile::DetailsPatch patch;
        // The texts skip text() because null must stay distinct from empty: null keeps the stored
        // field, while an empty string overwrites it.
        patch.company = company;
        patch.operatorName = operator_name;
        patch.location = location;
        patch.notes = notes;
        patch.distanceHundredths = distance_hundredths;
        patch.weightHundredths = weight_hundredths;
        return static_cast<unsigned char>(l.updateDetails(text(path), patch));
    });
}

} // extern "C"
