#include "imaging/PictureMemory.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVORA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELVORA_ADDRESS_SANITIZER 1
#endif
#ifdef ZELVORA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define POISON(at, bytes) ((void)(at), (void)(bytes))
#define UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace {

constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kAlignment = 64;  // of every block, so of every picture's pixels

struct Chunk;

// Every block starts with a header of kHeaderBytes; the pool's own fields
// stand at its end, right before the pixels.  The start of the header is
// left unused (and, under the address sanitizer, poisoned, so a picture
// written past its end is caught).
struct Block {
    Chunk* chunk;
    std::uint32_t bytes;  // the whole block, header included
    bool free;
    Block* previousFree;
    Block* nextFree;
};
constexpr std::size_t kHeaderBytes = kAlignment;
constexpr std::size_t kHeaderUsed = (sizeof(Block) + 7) / 8 * 8;
static_assert(kHeaderUsed + 8 <= kHeaderBytes);

Block* blockAt(uchar* start)
{
    return reinterpret_cast<Block*>(start + kHeaderBytes - kHeaderUsed);
}

uchar* pixelsOf(Block* block)
{
    return reinterpret_cast<uchar*>(block) + kHeaderUsed;
}

Block* blockOf(uchar* pixels)
{
    return reinterpret_cast<Block*>(pixels - kHeaderUsed);
}

// Stands at the start of its 2 MB; blocks follow it.
struct Chunk {
    std::size_t used;  // bytes from the chunk's start, this header included
    std::int64_t live; // pictures in it
};
constexpr std::size_t kChunkHeaderBytes = kAlignment;
static_assert(sizeof(Chunk) <= kChunkHeaderBytes);

std::size_t roundUp(std::size_t value, std::size_t step)
{
    return (value + step - 1) / step * step;
}

class Pool {
public:
    // A block for `pixelBytes`, or null when the pool cannot give one.
    uchar* take(std::size_t pixelBytes)
    {
        const std::size_t bytes = roundUp(pixelBytes + kHeaderBytes, kAlignment);
        if (bytes > kChunkBytes - kChunkHeaderBytes)
            return nullptr;
        std::unique_lock<std::mutex> hold(mutex_);
        Block* block = nullptr;
        while (!(block = reuse(bytes)) && !(block = carve(bytes))) {
            if (spare_) {
                Chunk* next = spare_;
                spare_ = nullptr;
                install(next);
            } else if (mapping_) {
                mapped_.wait(hold, [this] { return !mapping_; });
            } else if (!mapSpare(hold)) {
                return nullptr;
            }
        }
        block->free = false;
        ++block->chunk->live;
        ++pictures_;
        uchar* pixels = pixelsOf(block);
        UNPOISON(pixels, pixelBytes);
        // Making 2 MB present takes milliseconds: the next chunk is made
        // while the current one still has room for the other threads.
        if (!spare_ && !mapping_ && current_ && current_->used > kChunkBytes / 4 * 3)
            mapSpare(hold);
        return pixels;
    }

    void give(uchar* pixels)
    {
        Block* block = blockOf(pixels);
        const std::lock_guard<std::mutex> hold(mutex_);
        POISON(pixels, block->bytes - kHeaderBytes);
        --pictures_;
        Chunk* chunk = block->chunk;
        if (--chunk->live > 0) {
            listFree(block);
            return;
        }
        // The chunk's last picture: its free blocks leave the lists, and the
        // chunk starts again from nothing (or goes).
        forgetFreeBlocks(*chunk);
        if (chunk == current_)
            empty(*chunk);
        else
            retire(chunk);
    }

    PictureMemoryUse use()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return PictureMemoryUse{held_, pictures_};
    }

private:
    Block* reuse(std::size_t bytes)
    {
        const auto found = free_.find(std::uint32_t(bytes));
        if (found == free_.end())
            return nullptr;
        Block* block = found->second;
        unlistFree(block);
        return block;
    }

    // A block from the current chunk, or null when it has no room.
    Block* carve(std::size_t bytes)
    {
        if (!current_ || current_->used + bytes > kChunkBytes)
            return nullptr;
        Block* block = blockAt(reinterpret_cast<uchar*>(current_) + current_->used);
        UNPOISON(block, kHeaderUsed);
        block->chunk = current_;
        block->bytes = std::uint32_t(bytes);
        block->previousFree = block->nextFree = nullptr;
        current_->used += bytes;
        return block;
    }

    // New blocks come from `next` from now on; the chunk they came from
    // stays while it holds pictures.
    void install(Chunk* next)
    {
        empty(*next);
        next->live = 0;
        Chunk* old = current_;
        current_ = next;
        if (old && old->live == 0) {
            forgetFreeBlocks(*old);
            retire(old);
        }
    }

    // Makes a spare chunk with the lock let go meanwhile; false when the
    // pool holds all it may or the system has no memory.
    bool mapSpare(std::unique_lock<std::mutex>& hold)
    {
        if (held_ + std::int64_t(kChunkBytes) > kMostPooledBytes)
            return false;
        mapping_ = true;
        hold.unlock();
        Chunk* fresh = mapChunk();
        hold.lock();
        mapping_ = false;
        mapped_.notify_all();
        if (!fresh)
            return false;
        held_ += std::int64_t(kChunkBytes);
        retire(fresh);
        return true;
    }

    // 2 MB from the system, aligned to 2 MB (so it can be one huge page)
    // and made present at once; null when the system has none.
    static Chunk* mapChunk()
    {
        void* mapped = ::mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        auto* start = static_cast<uchar*>(mapped);
        auto* aligned = reinterpret_cast<uchar*>(roundUp(reinterpret_cast<std::uintptr_t>(start), kChunkBytes));
        if (aligned > start)
            ::munmap(start, std::size_t(aligned - start));
        if (aligned + kChunkBytes < start + 2 * kChunkBytes)
            ::munmap(aligned + kChunkBytes, std::size_t(start + 2 * kChunkBytes - (aligned + kChunkBytes)));
#ifdef MADV_HUGEPAGE
        ::madvise(aligned, kChunkBytes, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
        // Where the system cannot, the pages come one fault at a time.
        ::madvise(aligned, kChunkBytes, MADV_POPULATE_WRITE);
#endif
        return reinterpret_cast<Chunk*>(aligned);
    }

    static void empty(Chunk& chunk)
    {
        chunk.used = kChunkHeaderBytes;
        POISON(reinterpret_cast<uchar*>(&chunk) + kChunkHeaderBytes, kChunkBytes - kChunkHeaderBytes);
    }

    // Keeps one empty chunk for the next, and gives any other back.
    void retire(Chunk* chunk)
    {
        if (!spare_) {
            empty(*chunk);
            spare_ = chunk;
            return;
        }
        UNPOISON(chunk, kChunkBytes);  // the addresses may come back as anything
        ::munmap(chunk, kChunkBytes);
        held_ -= std::int64_t(kChunkBytes);
    }

    void forgetFreeBlocks(Chunk& chunk)
    {
        auto* at = reinterpret_cast<uchar*>(&chunk) + kChunkHeaderBytes;
        auto* end = reinterpret_cast<uchar*>(&chunk) + chunk.used;
        while (at < end) {
            Block* block = blockAt(at);
            if (block->free)
                unlistFree(block);
            at += block->bytes;
        }
    }

    void listFree(Block* block)
    {
        block->free = true;
        block->previousFree = nullptr;
        Block*& head = free_[block->bytes];
        block->nextFree = head;
        if (head)
            head->previousFree = block;
        head = block;
    }

    void unlistFree(Block* block)
    {
        block->free = false;
        if (block->nextFree)
            block->nextFree->previousFree = block->previousFree;
        if (block->previousFree) {
            block->previousFree->nextFree = block->nextFree;
        } else if (block->nextFree) {
            free_[block->bytes] = block->nextFree;
        } else {
            free_.erase(block->bytes);
        }
        block->previousFree = block->nextFree = nullptr;
    }

    std::mutex mutex_;
    std::unordered_map<std::uint32_t, Block*> free_;  // by block size
    Chunk* current_ = nullptr;                         // the chunk new blocks are carved from
    Chunk* spare_ = nullptr;
    std::int64_t held_ = 0;      // bytes of chunks, the spare included
    bool mapping_ = false;       // a thread is making a chunk present
    std::condition_variable mapped_;
    std::int64_t pictures_ = 0;
};

// Never destroyed: pictures may outlive every other static object.
Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

void givePixels(void* pixels)
{
    pool().give(static_cast<uchar*>(pixels));
}

} // namespace

QImage newPicture(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype width = size.width();
    const qsizetype height = size.height();
    // Rows as QImage lays them out: whole 32-bit words.
    const qsizetype bytesPerLine = (width * bitsPerPixel + 31) / 32 * 4;
    if (bytesPerLine > kLargestPooledPicture || bytesPerLine * height > kLargestPooledPicture)
        return QImage(size, format);
    uchar* pixels = pool().take(std::size_t(bytesPerLine * height));
    if (!pixels)
        return QImage(size, format);
    QImage picture(pixels, size.width(), size.height(), bytesPerLine, format, givePixels, pixels);
    if (picture.isNull())
        givePixels(pixels);
    return picture;
}

PictureMemoryUse pictureMemoryUse()
{
    return pool().use();
}
