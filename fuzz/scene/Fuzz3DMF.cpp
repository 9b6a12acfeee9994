// The 3DMF text reader takes any bytes (a user's floor file is read as it
// is): it must never crash, and a text it cannot read gives no meshes.
#include "scene/Shape3DMF.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const scene::ParsedShape s = scene::Parse3DMF(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const scene::ParsedMesh& m : s.meshes) {
        const size_t points = m.geometry->VertexCount();
        for (uint32_t i : m.geometry->indices)
            if (i >= points) std::abort();
    }
    if (!s.meshes.empty() && !s.error.isEmpty()) std::abort();
    return 0;
}
