/*
 * Allocates a channel's samples as zeroed memory with calloc and releases them through the
 * matching free.
 */
#include "common/EventRecord.h"

#include <cstdlib>
#include <new>

namespace common {

ChannelArray::ChannelArray()
    : v_(static_cast<std::int32_t *>(std::calloc(MaxSamples + 1, sizeof(std::int32_t))))
{
    if (!v_)
        throw std::bad_alloc();
}

void ChannelArray::Free::operator()(std::int32_t *p) const
{
    std::free(p);
}

} // namespace common
