#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/lzss.h"

namespace tavix {
namespace {

constexpr int N = kLzssWindowSize;
constexpr int F = kLzssLookAhead;
constexpr uint16_t NIL = N;        // "no node"
constexpr int kFirstRoot = N + 1;  // one tree root per value of a string's first byte

uint64_t LoadNative64(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

#if defined(_MSC_VER)
uint64_t ByteSwap(uint64_t value) { return _byteswap_uint64(value); }
uint32_t ByteSwap(uint32_t value) { return _byteswap_ulong(value); }
#else
uint64_t ByteSwap(uint64_t value) { return __builtin_bswap64(value); }
uint32_t ByteSwap(uint32_t value) { return __builtin_bswap32(value); }
#endif

// Strings compare as big-endian numbers: their first differing byte decides.
uint64_t LoadBigEndian64(const uint8_t* bytes) {
    const uint64_t value = LoadNative64(bytes);
    if constexpr (std::endian::native == std::endian::little) return ByteSwap(value);
    return value;
}

uint32_t LoadBigEndian32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) return ByteSwap(value);
    return value;
}

// The right child when the key's prefix sorts after the node's, else the left
// one. A search turns left or right at random, which a branch predictor cannot
// follow, so the child is chosen without a branch: a step down the tree then
// waits only for the node's prefix to load and one compare.
uint32_t ChildTowards(uint32_t keyPrefix, uint32_t prefix, uint32_t leftChild, uint32_t rightChild) {
#if defined(__x86_64__) && defined(__GNUC__)
    uint32_t child = leftChild;
    asm("cmpl %[prefix], %[keyPrefix]\n\tcmoval %[rightChild], %[child]"
        : [child] "+r"(child)
        : [prefix] "r"(prefix), [keyPrefix] "r"(keyPrefix), [rightChild] "r"(rightChild)
        : "cc");
    return child;
#else
    const uint32_t takeRight = static_cast<uint32_t>((uint64_t{prefix} - keyPrefix) >> 32);
    return leftChild ^ ((leftChild ^ rightChild) & takeRight);
#endif
}

bool SameString(const uint8_t* a, const uint8_t* b) {
    return LoadNative64(a) == LoadNative64(b) && LoadNative64(a + 8) == LoadNative64(b + 8);
}

struct Comparison {
    int matched;    // leading bytes that agree, 1..16
    bool notBelow;  // the key sorts at or after the node
};

// A window position in the match trees. Its string's bytes 1..4 are kept
// beside the links: they decide almost every comparison, so a step down the
// tree costs one load.
struct Node {
    uint32_t prefix;    // bytes 1..4 of the string, big-endian
    uint16_t child[2];  // [0] smaller strings, [1] the others; NIL if none
};

// The binary search trees of window positions. Each position stands for the
// sixteen bytes that start there; each tree holds the positions whose string
// starts with one byte value, ordered by bytes 1..15.
struct MatchTree {
    uint8_t text[N + F - 1];    // the ring; 4096..4110 mirror 0..14
    Node node[N + 1 + 256];     // the roots use only child[1]
    uint16_t dad[N + 1];        // dad[NIL] may be written, never read as a node
    int matchPosition;
    int matchLength;
    // The position after the last full-length match. A string is never twice
    // in the trees, so when this position holds the new string, it is the node
    // that the search would end at.
    int continuation = NIL;

    void Reset() {
        std::memset(text, 0, sizeof text);
        for (int root = kFirstRoot; root < kFirstRoot + 256; ++root) node[root].child[1] = NIL;
        for (int p = 0; p < N; ++p) dad[p] = NIL;
    }

    // Inserts position r, whose string is `key`, and leaves in matchPosition
    // and matchLength the longest match met on the way down. An equally long
    // later match does not replace an earlier one; a full-length match
    // replaces the old node with r.
    //
    // Only the match of the last position a token covers is ever used: the
    // positions inside a match are inserted with findMatch false, which walks
    // the same path and leaves the tree the same, but keeps no score.
    template <bool findMatch>
    void InsertNode(int r, const uint8_t* key) {
        const int candidate = continuation;
        continuation = NIL;
        if (candidate != NIL && dad[candidate] != NIL && SameString(&text[candidate], key)) {
            TakeFullMatch(candidate, r);
            return;
        }
        const uint32_t keyPrefix = LoadBigEndian32(key + 1);
        node[r].prefix = keyPrefix;
        node[r].child[0] = node[r].child[1] = NIL;
        uint32_t p = kFirstRoot + key[0];
        uint32_t next = node[p].child[1];
        int bestLength = 0;
        uint32_t bestPosition = 0;
        while (next != NIL) {
            p = next;
            const uint32_t prefix = node[p].prefix;
            const uint32_t leftChild = node[p].child[0];
            const uint32_t rightChild = node[p].child[1];
            int matched;
            if (prefix != keyPrefix) {
                next = ChildTowards(keyPrefix, prefix, leftChild, rightChild);
                if constexpr (!findMatch) continue;
                matched = 1 + std::countl_zero(prefix ^ keyPrefix) / 8;
            } else {
                const Comparison comparison = CompareAfterPrefix(key, p);
                if (comparison.matched == F) {
                    TakeFullMatch(static_cast<int>(p), r);
                    return;
                }
                matched = comparison.matched;
                next = comparison.notBelow ? rightChild : leftChild;
            }
            if constexpr (findMatch) {
                const bool longer = matched > bestLength;
                bestPosition = longer ? p : bestPosition;
                bestLength = longer ? matched : bestLength;
            }
        }
        // The side of the last node the walk left by; the tree roots keep
        // their only child on the right.
        bool right = true;
        if (p < kFirstRoot) {
            const uint32_t prefix = node[p].prefix;
            right = prefix != keyPrefix ? keyPrefix > prefix : CompareAfterPrefix(key, p).notBelow;
        }
        node[p].child[right] = static_cast<uint16_t>(r);
        dad[r] = static_cast<uint16_t>(p);
        if constexpr (findMatch) {
            matchPosition = static_cast<int>(bestPosition);
            matchLength = bestLength;
        }
    }

    // Bytes 0..4 agree; compares bytes 5..15 as a byte-by-byte comparison would.
    Comparison CompareAfterPrefix(const uint8_t* key, uint32_t p) const {
        uint64_t x = LoadBigEndian64(key + 5);
        uint64_t y = LoadBigEndian64(&text[p + 5]);
        if (x != y) return {5 + std::countl_zero(x ^ y) / 8, x > y};
        x = LoadBigEndian64(key + 8);
        y = LoadBigEndian64(&text[p + 8]);
        if (x != y) return {8 + std::countl_zero(x ^ y) / 8, x > y};
        return {F, true};
    }

    // r takes p's place in the tree; the old position p leaves it, so the
    // match is the older node and later searches find r.
    void TakeFullMatch(int p, int r) {
        matchPosition = p;
        matchLength = F;
        continuation = (p + 1) & (N - 1);
        node[r] = node[p];
        dad[r] = dad[p];
        dad[node[p].child[0]] = static_cast<uint16_t>(r);
        dad[node[p].child[1]] = static_cast<uint16_t>(r);
        ReplaceChild(p, r);
        dad[p] = NIL;
    }

    void DeleteNode(int p) {
        if (dad[p] == NIL) return;
        int q;
        if (node[p].child[1] == NIL) {
            q = node[p].child[0];
        } else if (node[p].child[0] == NIL) {
            q = node[p].child[1];
        } else {
            q = node[p].child[0];
            if (node[q].child[1] != NIL) {
                // Take the largest node of the left subtree.
                do q = node[q].child[1]; while (node[q].child[1] != NIL);
                node[dad[q]].child[1] = node[q].child[0];
                dad[node[q].child[0]] = dad[q];
                node[q].child[0] = node[p].child[0];
                dad[node[p].child[0]] = static_cast<uint16_t>(q);
            }
            node[q].child[1] = node[p].child[1];
            dad[node[p].child[1]] = static_cast<uint16_t>(q);
        }
        dad[q] = dad[p];
        ReplaceChild(p, q);
        dad[p] = NIL;
    }

    // In p's parent, the link that pointed to p now points to q. A root's
    // only child is its right one.
    void ReplaceChild(int p, int q) {
        const int parent = dad[p];
        node[parent].child[node[parent].child[1] == p ? 1 : 0] = static_cast<uint16_t>(q);
    }
};

// Writes tokens straight into the output; a group's flag byte is written once
// its eight tokens are known.
class GroupWriter {
public:
    explicit GroupWriter(uint8_t* out) : out_(out) {}

    void Literal(uint8_t byte) {
        flags_ |= mask_;
        out_[size_++] = byte;
        Advance();
    }

    void Match(int length, int distance) {
        out_[size_++] = static_cast<uint8_t>((length - 3) << 4 | distance >> 8);
        out_[size_++] = static_cast<uint8_t>(distance & 0xFF);
        Advance();
    }

    size_t Finish() {
        if (size_ == flagAt_ + 1) return flagAt_;  // no token since the last full group
        out_[flagAt_] = flags_;
        return size_;
    }

private:
    void Advance() {
        mask_ = static_cast<uint8_t>(mask_ << 1);
        if (mask_ != 0) return;
        out_[flagAt_] = flags_;
        flagAt_ = size_++;
        flags_ = 0;
        mask_ = 1;
    }

    uint8_t* out_;
    size_t flagAt_ = 0;  // where the current group's flag byte goes
    size_t size_ = 1;
    uint8_t flags_ = 0;
    uint8_t mask_ = 1;
};

}  // namespace

size_t LzssEncode(const uint8_t* in, size_t n, uint8_t* out) {
    // Reset sets every part that is read before it is written.
    auto tree = std::make_unique_for_overwrite<MatchTree>();
    tree->Reset();
    uint8_t* text = tree->text;
    GroupWriter writer(out);

    int s = 0;
    int r = kLzssStartPosition;
    size_t next = 0;
    int len = 0;
    while (len < F && next < n) text[r + len++] = in[next++];
    if (len == 0) return 0;
    // The zeros before the first byte are part of the window, so they can be matched.
    for (int i = 1; i <= F; ++i) tree->InsertNode<false>(r - i, &text[r - i]);
    tree->InsertNode<true>(r, &text[r]);

    while (len > 0) {
        if (tree->matchLength > len) tree->matchLength = len;
        if (tree->matchLength <= kLzssMatchThreshold) {
            tree->matchLength = 1;
            writer.Literal(text[r]);
        } else {
            writer.Match(tree->matchLength, (r - tree->matchPosition) & (N - 1));
        }
        const int last = tree->matchLength;
        int i = 0;
        for (; i < last && next < n; ++i) {
            const uint8_t c = in[next++];
            tree->DeleteNode(s);
            text[s] = c;
            if (s < F - 1) text[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            // The new look-ahead is the last sixteen input bytes. Reading them
            // from the input rather than the ring avoids loading bytes that
            // were stored a moment ago, which would stall the load.
            if (i + 1 < last) {
                tree->InsertNode<false>(r, in + next - F);
            } else {
                tree->InsertNode<true>(r, in + next - F);
            }
        }
        // The input has run out: the look-ahead drains.
        for (; i < last; ++i) {
            tree->DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len == 0) break;
            if (i + 1 < last) {
                tree->InsertNode<false>(r, &text[r]);
            } else {
                tree->InsertNode<true>(r, &text[r]);
            }
        }
    }
    return writer.Finish();
}

}  // namespace tavix
