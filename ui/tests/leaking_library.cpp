#include <cstddef>
#include <cstdlib>
#include <cstring>

// Volatile, so that the compiler keeps the allocation it cannot see used.
void *volatile lastBlock;

// Leaves SIZE bytes that no pointer reaches.
extern "C" void LeakFromLibrary(std::size_t size)
{
    lastBlock = std::malloc(size);
    std::memset(lastBlock, 1, size);
    lastBlock = nullptr;
}
