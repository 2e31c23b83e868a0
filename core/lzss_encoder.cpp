#include <bit>
#include <cstddef>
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
constexpr int kScratch = kFirstRoot + 256;  // takes writes that no case needs

// With GCC or clang on x86-64, the search of two positions at once and the
// deletion are written out in assembly; elsewhere C++ takes the same steps.
// The tests build it with 0 too, to hold those steps to the same output.
#ifndef TAVIX_LZSS_ASSEMBLY
#if defined(__x86_64__) && defined(__GNUC__)
#define TAVIX_LZSS_ASSEMBLY 1
#else
#define TAVIX_LZSS_ASSEMBLY 0
#endif
#endif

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
#if TAVIX_LZSS_ASSEMBLY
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

#if !TAVIX_LZSS_ASSEMBLY
// a when the condition holds, else b, without a branch: a compiler may turn
// ?: into one, which costs dearly where the condition is a coin toss.
uint32_t Pick(bool condition, uint32_t a, uint32_t b) {
    return b ^ ((a ^ b) & (0u - static_cast<uint32_t>(condition)));
}

// difference: a node's bytes 1..4 XOR the key's, not zero; its highest set
// bit's byte counts down from the string's byte 1 (3) to byte 4 (0). The node
// whose first difference comes later than the best one's so far becomes the
// best, so that of equally long matches the first met stays.
void NoteMatch(uint32_t difference, uint32_t at, uint32_t& bestDiffering, uint32_t& bestPosition) {
    const uint32_t differing = static_cast<uint32_t>(31 - std::countl_zero(difference)) >> 3;
    const bool closer = differing < bestDiffering;
    bestPosition = Pick(closer, at, bestPosition);
    bestDiffering = Pick(closer, differing, bestDiffering);
}

// last becomes at unless at is NIL: the last node a search stood on.
void KeepIfNode(uint32_t at, uint32_t& last) { last = Pick(at != NIL, at, last); }
#endif

bool SameString(const uint8_t* a, const uint8_t* b) {
    return LoadNative64(a) == LoadNative64(b) && LoadNative64(a + 8) == LoadNative64(b + 8);
}

struct Comparison {
    int matched;    // leading bytes that agree, 1..16
    bool notBelow;  // the key sorts at or after the node
};

// The longest match found for a position.
struct Match {
    int length;    // bytes, 0..16
    int position;  // ring position it starts at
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
    // First, so that a node's address is the array index times eight.
    Node node[kScratch + 1];    // the roots use only child[1]
    uint8_t text[N + F - 1];    // the ring; 4096..4110 mirror 0..14
    uint16_t dad[N + 1];        // dad[NIL] takes writes no case needs

    void Reset() {
        std::memset(text, 0, sizeof text);
        // A root's bytes 1..4 read as zeros, at or below every string's, so
        // that a paired search that ends at a root turns right without a test.
        for (int root = kFirstRoot; root < kFirstRoot + 256; ++root) node[root] = {0, {NIL, NIL}};
        // NIL reads as a leaf, so that the deletion can step through it
        // without a test.
        node[NIL].child[0] = node[NIL].child[1] = NIL;
        for (int p = 0; p <= N; ++p) dad[p] = NIL;
    }

    // Inserts position r, whose string is `key`, and returns the longest
    // match met on the way down. An equally long later match does not replace
    // an earlier one; a full-length match replaces the old node with r.
    //
    // continuation is the position after the last full-length match. A
    // string is never twice in the trees, so when this position holds the new
    // string, it is the node that the search would end at.
    //
    // Only the match of the last position a token covers is ever used: the
    // positions inside a match are inserted with findMatch false, which walks
    // the same path and leaves the tree the same, but keeps no score.
    template <bool findMatch>
    [[gnu::always_inline]] inline Match InsertNode(int r, const uint8_t* key, int& continuation) {
        const int candidate = continuation;
        continuation = NIL;
        if (candidate != NIL && dad[candidate] != NIL && SameString(&text[candidate], key)) {
            return TakeFullMatch(candidate, r, continuation);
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
                if (comparison.matched == F) return TakeFullMatch(static_cast<int>(p), r, continuation);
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
        return {bestLength, static_cast<int>(bestPosition)};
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

    // Inserts r, whose string is `key`, and r + 1, whose string is key + 1,
    // each in its own tree, and returns their longest matches. The two
    // searches run at once, with no tree changed until both have ended: two
    // chains of loads that the processor runs side by side, and one loop end
    // to mispredict instead of two. Gives up, returning false with no tree
    // changed, where a node's bytes 1..4 equal a key's, which needs the
    // longer comparison (and may be a full-length match).
    [[gnu::always_inline]] inline bool InsertTwo(int r, const uint8_t* key, Match& a, Match& b) {
        const uint8_t* keyA = key;
        const uint8_t* keyB = key + 1;
        const uint32_t prefixA = LoadBigEndian32(keyA + 1);
        const uint32_t prefixB = LoadBigEndian32(keyB + 1);
        // An ended search steps on NIL and stays there. NIL's byte 1 is made
        // to differ from both keys', so that it is never equal to a key and
        // never a longer match than any real node.
        uint32_t sentinel = ~prefixA;
        if ((sentinel ^ prefixB) >> 24 == 0) sentinel ^= 1u << 24;
        node[NIL].prefix = sentinel;
        uint32_t parentA = kFirstRoot + keyA[0];
        uint32_t parentB = kFirstRoot + keyB[0];
        uint32_t differingA = 4, differingB = 4;  // byte of the first difference, 4 for none
        uint32_t positionA = 0, positionB = 0;
        // Positions are below NIL = 0x1000 and children are positions or NIL,
        // so the AND is NIL only when both searches have ended.
#if TAVIX_LZSS_ASSEMBLY
        // A round of this loop is more instructions than the processor
        // issues while one step's chain of loads completes, so their count,
        // not the loads, sets its speed. Compiled from the C++ below, it kept
        // two of its eleven live values on the stack and copied others
        // between registers: about fifty instructions a round, where these
        // are twenty-eight. Each step is ChildTowards, the test for equal
        // bytes 1..4, NoteMatch and KeepIfNode; the right child is loaded by
        // the conditional move itself. The rounds come in pairs, the second
        // stepping back from the next* registers into the at* ones, so that
        // no step copies its child into place; the test for the end comes
        // once a pair. A search that ends in the first round of a pair
        // steps on NIL once more, which changes nothing. The positions are
        // 64-bit, as they index memory.
        uint64_t atA = node[parentA].child[1], atB = node[parentB].child[1];
        uint64_t nextA, nextB;
        uint32_t difference;
        asm("jmp 2f\n"
            "1:\n\t"
            "movl (%[node],%[atA],8), %[difference]\n\t"
            "movzwl 4(%[node],%[atA],8), %k[nextA]\n\t"
            "cmpl %[prefixA], %[difference]\n\t"
            "cmovbw 6(%[node],%[atA],8), %w[nextA]\n\t"
            "xorl %[prefixA], %[difference]\n\t"
            "jz 3f\n\t"
            "bsrl %[difference], %[difference]\n\t"
            "shrl $3, %[difference]\n\t"
            "cmpl %[differingA], %[difference]\n\t"
            "cmovbl %k[atA], %[positionA]\n\t"
            "cmovbl %[difference], %[differingA]\n\t"
            "cmpl %[nil], %k[atA]\n\t"
            "cmovnel %k[atA], %[parentA]\n\t"
            "movl (%[node],%[atB],8), %[difference]\n\t"
            "movzwl 4(%[node],%[atB],8), %k[nextB]\n\t"
            "cmpl %[prefixB], %[difference]\n\t"
            "cmovbw 6(%[node],%[atB],8), %w[nextB]\n\t"
            "xorl %[prefixB], %[difference]\n\t"
            "jz 3f\n\t"
            "bsrl %[difference], %[difference]\n\t"
            "shrl $3, %[difference]\n\t"
            "cmpl %[differingB], %[difference]\n\t"
            "cmovbl %k[atB], %[positionB]\n\t"
            "cmovbl %[difference], %[differingB]\n\t"
            "cmpl %[nil], %k[atB]\n\t"
            "cmovnel %k[atB], %[parentB]\n\t"
            "movl (%[node],%[nextA],8), %[difference]\n\t"
            "movzwl 4(%[node],%[nextA],8), %k[atA]\n\t"
            "cmpl %[prefixA], %[difference]\n\t"
            "cmovbw 6(%[node],%[nextA],8), %w[atA]\n\t"
            "xorl %[prefixA], %[difference]\n\t"
            "jz 3f\n\t"
            "bsrl %[difference], %[difference]\n\t"
            "shrl $3, %[difference]\n\t"
            "cmpl %[differingA], %[difference]\n\t"
            "cmovbl %k[nextA], %[positionA]\n\t"
            "cmovbl %[difference], %[differingA]\n\t"
            "cmpl %[nil], %k[nextA]\n\t"
            "cmovnel %k[nextA], %[parentA]\n\t"
            "movl (%[node],%[nextB],8), %[difference]\n\t"
            "movzwl 4(%[node],%[nextB],8), %k[atB]\n\t"
            "cmpl %[prefixB], %[difference]\n\t"
            "cmovbw 6(%[node],%[nextB],8), %w[atB]\n\t"
            "xorl %[prefixB], %[difference]\n\t"
            "jz 3f\n\t"
            "bsrl %[difference], %[difference]\n\t"
            "shrl $3, %[difference]\n\t"
            "cmpl %[differingB], %[difference]\n\t"
            "cmovbl %k[nextB], %[positionB]\n\t"
            "cmovbl %[difference], %[differingB]\n\t"
            "cmpl %[nil], %k[nextB]\n\t"
            "cmovnel %k[nextB], %[parentB]\n\t"
            "2:\n\t"
            "movl %k[atA], %[difference]\n\t"
            "andl %k[atB], %[difference]\n\t"
            "cmpl %[nil], %[difference]\n\t"
            "jne 1b\n\t"
            // Both ended, so the at* registers are free: Place(r, A), then
            // Place(r + 1, B), as below. The parents index memory from here
            // on, and the compiler need not have cleared their upper halves.
            "movl %[parentA], %[parentA]\n\t"
            "movl %[parentB], %[parentB]\n\t"
            "movl %[r], %k[atA]\n\t"
            "movl %[prefixA], %[difference]\n\t"
            "movl %[difference], (%[node],%[atA],8)\n\t"
            "movl %[noChildren], 4(%[node],%[atA],8)\n\t"
            "movw %w[parentA], %c[dads](%[node],%[atA],2)\n\t"
            "xorl %k[nextA], %k[nextA]\n\t"
            "cmpl (%[node],%q[parentA],8), %[difference]\n\t"
            "setae %b[nextA]\n\t"
            "leaq (%[nextA],%q[parentA],4), %[nextA]\n\t"
            "movw %w[atA], 4(%[node],%[nextA],2)\n\t"
            "leal 1(%k[atA]), %k[atB]\n\t"
            "andl %[ringMask], %k[atB]\n\t"
            "movl %[prefixB], %[difference]\n\t"
            "movl %[difference], (%[node],%[atB],8)\n\t"
            "movl %[noChildren], 4(%[node],%[atB],8)\n\t"
            "movw %w[parentB], %c[dads](%[node],%[atB],2)\n\t"
            "xorl %k[nextB], %k[nextB]\n\t"
            "cmpl (%[node],%q[parentB],8), %[difference]\n\t"
            "setae %b[nextB]\n\t"
            "leaq (%[nextB],%q[parentB],4), %[nextB]\n\t"
            "movw %w[atB], 4(%[node],%[nextB],2)\n\t"
            "movl $1, %[difference]\n"  // placed; zero is left by equal bytes 1..4
            "3:"
            : [atA] "+r"(atA), [atB] "+r"(atB), [nextA] "=&r"(nextA), [nextB] "=&r"(nextB),
              [differingA] "+r"(differingA), [differingB] "+r"(differingB), [positionA] "+r"(positionA),
              [positionB] "+r"(positionB), [parentA] "+r"(parentA), [parentB] "+r"(parentB),
              [difference] "=&r"(difference)
            : [node] "r"(node), [prefixA] "m"(prefixA), [prefixB] "m"(prefixB), [r] "m"(r), [nil] "i"(NIL),
              [noChildren] "i"(NIL | NIL << 16), [ringMask] "i"(N - 1), [dads] "i"(offsetof(MatchTree, dad))
            : "cc", "memory");
        if (difference == 0) return false;
#else
        uint32_t nextA = node[parentA].child[1];
        uint32_t nextB = node[parentB].child[1];
        while ((nextA & nextB) != NIL) {
            const uint32_t atA = nextA, atB = nextB;
            const uint32_t nodePrefixA = node[atA].prefix, nodePrefixB = node[atB].prefix;
            nextA = ChildTowards(prefixA, nodePrefixA, node[atA].child[0], node[atA].child[1]);
            nextB = ChildTowards(prefixB, nodePrefixB, node[atB].child[0], node[atB].child[1]);
            const uint32_t xa = nodePrefixA ^ prefixA, xb = nodePrefixB ^ prefixB;
            if ((xa == 0) | (xb == 0)) return false;
            NoteMatch(xa, atA, differingA, positionA);
            NoteMatch(xb, atB, differingB, positionB);
            KeepIfNode(atA, parentA);
            KeepIfNode(atB, parentB);
        }
        Place(r, prefixA, parentA);
        Place((r + 1) & (N - 1), prefixB, parentB);
#endif
        a = {static_cast<int>(4 - differingA), static_cast<int>(positionA)};
        b = {static_cast<int>(4 - differingB), static_cast<int>(positionB)};
        return true;
    }

#if !TAVIX_LZSS_ASSEMBLY
    // Puts r, whose bytes 1..4 are keyPrefix, below parent, where its search
    // ended. The key's bytes 1..4 differ from every node's on the way, so
    // "not below" is "above" there; a root's sort first.
    void Place(int r, uint32_t keyPrefix, uint32_t parent) {
        const bool right = keyPrefix >= node[parent].prefix;
        node[r] = {keyPrefix, {NIL, NIL}};
        node[parent].child[right] = static_cast<uint16_t>(r);
        dad[r] = static_cast<uint16_t>(parent);
    }
#endif

    // r takes p's place in the tree; the old position p leaves it, so the
    // match is the older node and later searches find r.
    Match TakeFullMatch(int p, int r, int& continuation) {
        continuation = (p + 1) & (N - 1);
        node[r] = node[p];
        dad[r] = dad[p];
        dad[node[p].child[0]] = static_cast<uint16_t>(r);
        dad[node[p].child[1]] = static_cast<uint16_t>(r);
        ReplaceChild(p, r);
        dad[p] = NIL;
        return {F, p};
    }

    // p leaves its tree. Its place goes to q: its only child (NIL for a leaf),
    // or, when it has two, the largest node of its left subtree, detached
    // first unless it is the left child itself. Which case comes is a coin
    // toss, so all of them run as one sequence of conditional moves.
    [[gnu::always_inline]] inline void DeleteNode(int p) {
#if TAVIX_LZSS_ASSEMBLY
        // The C++ below, compiled, turned each condition into a byte and
        // back into flags for every conditional move, and kept values on the
        // stack: about 85 instructions, where these are 57. The steps and
        // the writes are the same, in the same order; here the largest node
        // becomes the left child itself when p has no right child, so that
        // "detach" is just "largest is not left". The trees are reached
        // through `tree` alone, hence volatile and the memory clobber: naming
        // the arrays as operands left too few registers for an unoptimised
        // build.
        const uint64_t at = static_cast<uint32_t>(p);
        uint32_t parent, left, right, largest, spare, q, qLeft, qRight, largestDad, largestLeft;
        asm volatile("movzwl %c[dads](%[tree],%[at],2), %[parent]\n\t"
            "cmpl %[nil], %[parent]\n\t"
            "je 9f\n\t"  // not in the trees: replaced by a full-length match
            "movzwl 4(%[tree],%[at],8), %[left]\n\t"
            "movzwl 6(%[tree],%[at],8), %[right]\n\t"
            // largest: two steps without a branch, then a loop for the rare deeper ones
            "movl %[left], %[largest]\n\t"
            "movzwl 6(%[tree],%q[largest],8), %[spare]\n\t"
            "cmpl %[nil], %[spare]\n\t"
            "cmovnel %[spare], %[largest]\n\t"
            "movzwl 6(%[tree],%q[largest],8), %[spare]\n\t"
            "cmpl %[nil], %[spare]\n\t"
            "cmovnel %[spare], %[largest]\n"
            "1:\n\t"
            "movzwl 6(%[tree],%q[largest],8), %[spare]\n\t"
            "cmpl %[nil], %[spare]\n\t"
            "je 2f\n\t"
            "movl %[spare], %[largest]\n\t"
            "jmp 1b\n"
            "2:\n\t"
            "cmpl %[nil], %[right]\n\t"
            "cmovel %[left], %[largest]\n\t"
            // q = left ^ right ^ NIL, or largest when both children are there
            "movl %[left], %[q]\n\t"
            "xorl %[right], %[q]\n\t"
            "xorl %[nil], %[q]\n\t"
            "movl %[left], %[spare]\n\t"
            "orl %[right], %[spare]\n\t"
            "testl %[nil], %[spare]\n\t"
            "cmovzl %[largest], %[q]\n\t"
            "movzwl 6(%[tree],%q[q],8), %[qRight]\n\t"
            "cmovzl %[right], %[qRight]\n\t"
            "movzwl 4(%[tree],%q[q],8), %[qLeft]\n\t"
            "movzwl %c[dads](%[tree],%q[largest],2), %[largestDad]\n\t"
            "movzwl 4(%[tree],%q[largest],8), %[largestLeft]\n\t"
            // detach: node[largestDad].child[1] = largestLeft, dad[largestLeft] = largestDad,
            // node[q].child[0] = left; otherwise the scratch node and dad[NIL] take the writes
            "cmpl %[left], %[largest]\n\t"
            "movl %[scratch], %[spare]\n\t"
            "cmovnel %[largestDad], %[spare]\n\t"
            "movw %w[largestLeft], 6(%[tree],%q[spare],8)\n\t"
            "movl %[nil], %[spare]\n\t"
            "cmovnel %[largestLeft], %[spare]\n\t"
            "movw %w[largestDad], %c[dads](%[tree],%q[spare],2)\n\t"
            "cmovnel %[left], %[qLeft]\n\t"
            "movw %w[qLeft], 4(%[tree],%q[q],8)\n\t"
            "movw %w[qRight], 6(%[tree],%q[q],8)\n\t"
            "movw %w[q], %c[dads](%[tree],%q[left],2)\n\t"
            "movw %w[q], %c[dads](%[tree],%q[right],2)\n\t"
            "movw %w[parent], %c[dads](%[tree],%q[q],2)\n\t"
            // ReplaceChild(p, q): the parent's child[1] if that is p, else its child[0]
            "xorl %[spare], %[spare]\n\t"
            "cmpw %w[at], 6(%[tree],%q[parent],8)\n\t"
            "sete %b[spare]\n\t"
            "leal (%q[spare],%q[parent],4), %[spare]\n\t"
            "movw %w[q], 4(%[tree],%q[spare],2)\n\t"
            "movw %[nil], %c[dads](%[tree],%[at],2)\n"
            "9:"
            : [parent] "=&r"(parent), [left] "=&r"(left), [right] "=&r"(right), [largest] "=&r"(largest),
              [spare] "=&q"(spare), [q] "=&r"(q), [qLeft] "=&r"(qLeft), [qRight] "=&r"(qRight),
              [largestDad] "=&r"(largestDad), [largestLeft] "=&r"(largestLeft)
            : [tree] "r"(this), [at] "r"(at), [nil] "i"(NIL), [scratch] "i"(kScratch),
              [dads] "i"(offsetof(MatchTree, dad))
            : "cc", "memory");
#else
        if (dad[p] == NIL) return;
        const uint32_t left = node[p].child[0];
        const uint32_t right = node[p].child[1];
        const bool both = (left != NIL) & (right != NIL);
        // Most largest nodes are one or two steps below left; deeper ones
        // are rare enough for a loop.
        uint32_t largest = left;
        for (int step = 0; step < 2; ++step) {
            const uint32_t further = node[largest].child[1];
            largest = Pick(further != NIL, further, largest);
        }
        while (node[largest].child[1] != NIL) largest = node[largest].child[1];
        const bool detach = both & (largest != left);
        const uint32_t q = Pick(both, largest, left ^ right ^ NIL);
        // Every case does the same writes; the ones a case does not need go
        // to the scratch node or to dad[NIL], or write a value back.
        const uint32_t largestDad = dad[largest];
        const uint32_t largestLeft = node[largest].child[0];
        node[Pick(detach, largestDad, kScratch)].child[1] = static_cast<uint16_t>(largestLeft);
        dad[Pick(detach, largestLeft, NIL)] = static_cast<uint16_t>(largestDad);
        node[q].child[0] = static_cast<uint16_t>(Pick(detach, left, node[q].child[0]));
        node[q].child[1] = static_cast<uint16_t>(Pick(both, right, node[q].child[1]));
        // Wrong when q is left or right itself, or for NIL; dad[q] is set next.
        dad[left] = static_cast<uint16_t>(q);
        dad[right] = static_cast<uint16_t>(q);
        dad[q] = dad[p];
        ReplaceChild(p, static_cast<int>(q));
        dad[p] = NIL;
#endif
    }

    // In p's parent, the link that pointed to p now points to q. A root's
    // only child is its right one.
    void ReplaceChild(int p, int q) {
        const int parent = dad[p];
        node[parent].child[node[parent].child[1] == p ? 1 : 0] = static_cast<uint16_t>(q);
    }
};

// Writes tokens straight into the output. A group's flag bits gather in a
// register, each token's entering at bit 7 and moving down a bit with every
// later token, and its flag byte is written again after each token: right
// once the group is full, and put right by Finish for the last group.
class GroupWriter {
public:
    explicit GroupWriter(uint8_t* out) : out_(out), flagAt_(out), end_(out + 1) {}

    void Literal(uint8_t byte) {
        *end_++ = byte;
        Advance(0x80);
    }

    void Match(int length, int distance) {
        end_[0] = static_cast<uint8_t>((length - 3) << 4 | distance >> 8);
        end_[1] = static_cast<uint8_t>(distance & 0xFF);
        end_ += 2;
        Advance(0);
    }

    size_t Finish() {
        const int tokens = 17 - static_cast<int>(std::bit_width(group_));  // in the last group
        if (tokens == 0) return static_cast<size_t>(flagAt_ - out_);
        *flagAt_ = static_cast<uint8_t>(group_ >> (8 - tokens));
        return static_cast<size_t>(end_ - out_);
    }

private:
    static constexpr uint32_t kEmptyGroup = 1u << 16;  // the marker bit, at bit 8 after eight tokens

    void Advance(uint32_t flag) {
        // Every eighth token ends a group. Which one does is left to
        // conditional moves: searches of any length come between tokens, so
        // a branch on it would often be mispredicted, and compilers turn ?:
        // here into one.
        group_ = group_ >> 1 | flag;
        *flagAt_ = static_cast<uint8_t>(group_);
#if TAVIX_LZSS_ASSEMBLY
        asm("btl $8, %k[group]\n\t"
            "cmovcq %[end], %[flagAt]\n\t"
            "cmovcl %[empty], %k[group]\n\t"
            "adcq $0, %[end]"
            : [group] "+r"(group_), [flagAt] "+r"(flagAt_), [end] "+r"(end_)
            : [empty] "rm"(kEmptyGroup)
            : "cc");
#else
        const bool full = (group_ & 0x100) != 0;
        flagAt_ = full ? end_ : flagAt_;
        end_ += full;
        group_ = full ? kEmptyGroup : group_;
#endif
    }

    uint8_t* out_;
    uint8_t* flagAt_;  // where the current group's flag byte goes
    uint8_t* end_;     // where the next token goes
    uint32_t group_ = kEmptyGroup;
};

// The encoder's walk through the input: the ring position s whose old
// string leaves next, the position r the current token starts at, and what
// has been found for r.
class Encoder {
public:
    Encoder(const uint8_t* in, size_t n, uint8_t* out, MatchTree& tree)
        : next_(in), end_(in + n), tree_(tree), writer_(out) {}

    size_t Run() {
        while (len_ < F && next_ < end_) tree_.text[r_ + len_++] = *next_++;
        if (len_ == 0) return 0;
        // The zeros before the first byte are part of the window, so they can be matched.
        for (int i = 1; i <= F; ++i) tree_.InsertNode<false>(r_ - i, &tree_.text[r_ - i], continuation_);
        match_ = tree_.InsertNode<true>(r_, &tree_.text[r_], continuation_);
        // While a whole token and the byte after it are in the input, no
        // position needs to check for the end.
        while (end_ - next_ > F) TokenFarFromEnd();
        while (len_ > 0) TokenNearEnd();
        return writer_.Finish();
    }

private:
    [[gnu::always_inline]] inline void TokenFarFromEnd() {
        const int last = WriteToken(next_[-F]);
        int i = 0;
        if (aheadPlaced_) {
            aheadPlaced_ = false;
            TakeByteOfPlaced();
            if (last == 1) {
                match_ = ahead_;
                return;
            }
            i = 1;
        }
        for (; i + 1 < last; ++i) {
            TakeByte();
            tree_.InsertNode<false>(r_, next_ - F, continuation_);
        }
        TakeByte();
        StartToken(next_ - F);
    }

    void TokenNearEnd() {
        if (match_.length > len_) match_.length = len_;
        const int last = WriteToken(tree_.text[r_]);
        int i = 0;
        for (; i < last && next_ < end_; ++i) {
            if (aheadPlaced_) {
                aheadPlaced_ = false;
                TakeByteOfPlaced();
                if (i + 1 == last) match_ = ahead_;
                continue;
            }
            TakeByte();
            const uint8_t* key = next_ - F;
            if (i + 1 < last) {
                tree_.InsertNode<false>(r_, key, continuation_);
            } else if (next_ < end_) {
                StartToken(key);
            } else {
                match_ = tree_.InsertNode<true>(r_, key, continuation_);
            }
        }
        // The input has run out: the look-ahead drains.
        for (; i < last; ++i) {
            tree_.DeleteNode(s_);
            s_ = (s_ + 1) & (N - 1);
            r_ = (r_ + 1) & (N - 1);
            if (--len_ == 0) break;
            if (i + 1 < last) {
                tree_.InsertNode<false>(r_, &tree_.text[r_], continuation_);
            } else {
                match_ = tree_.InsertNode<true>(r_, &tree_.text[r_], continuation_);
            }
        }
    }

    // Writes the token for r, whose string starts with `first`, and returns
    // how many positions it covers.
    [[gnu::always_inline]] inline int WriteToken(uint8_t first) {
        if (match_.length <= kLzssMatchThreshold) {
            writer_.Literal(first);
            return 1;
        }
        writer_.Match(match_.length, (r_ - match_.position) & (N - 1));
        return match_.length;
    }

    // The next input byte comes in: s leaves its tree, unless it has left
    // already, the byte takes its place in the ring, and r moves on.
    [[gnu::always_inline]] inline void TakeByte() {
        tree_.DeleteNode(s_);
        TakeByteOfPlaced();
    }

    // The same when s has left and the new r is in its tree already.
    [[gnu::always_inline]] inline void TakeByteOfPlaced() {
        const uint8_t c = *next_++;
        tree_.text[s_] = c;
        if (s_ < F - 1) tree_.text[s_ + N] = c;
        s_ = (s_ + 1) & (N - 1);
        r_ = (r_ + 1) & (N - 1);
    }

    // The position a token starts at, with the new look-ahead `key`, the
    // last sixteen input bytes: reading them from the input rather than the
    // ring avoids loading bytes that were stored a moment ago, which would
    // stall the load. r + 1 is searched for together with r when, in the
    // plain order (r in, s out, r + 1 in), nothing changes r + 1's tree
    // between the two searches nor r's before its own: the two first bytes
    // differ, s is not in r's tree, so it may leave first, and no full-length
    // match waits to be continued. The caller makes sure r + 1's last byte
    // is in the input.
    [[gnu::always_inline]] inline void StartToken(const uint8_t* key) {
        if (continuation_ == NIL && key[1] != key[0] && tree_.text[s_] != key[0]) {
            tree_.DeleteNode(s_);
            if (tree_.InsertTwo(r_, key, match_, ahead_)) {
                aheadPlaced_ = true;
                return;
            }
        }
        match_ = tree_.InsertNode<true>(r_, key, continuation_);
    }

    const uint8_t* next_;  // the next input byte to come in
    const uint8_t* end_;
    MatchTree& tree_;
    GroupWriter writer_;
    int s_ = 0;
    int r_ = kLzssStartPosition;
    int len_ = 0;  // bytes of look-ahead, 16 until the input runs out
    int continuation_ = NIL;
    Match match_{};
    // r + 1 is in its tree already, searched for together with r, and s has
    // left; its match is then ahead_.
    bool aheadPlaced_ = false;
    Match ahead_{};
};

}  // namespace

size_t LzssEncode(const uint8_t* in, size_t n, uint8_t* out) {
    // Reset sets every part that is read before it is written.
    auto tree = std::make_unique_for_overwrite<MatchTree>();
    tree->Reset();
    return Encoder(in, n, out, *tree).Run();
}

}  // namespace tavix
