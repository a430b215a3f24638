/*
 * Converts bytes to Base64 text and back, three bytes to four characters of six bits each. Both
 * directions rest on kAlphabet: Encode indexes it, and Decode uses a reverse table built from it
 * at compile time, so the two can't disagree. Decode gathers digits in a group, writes three bytes
 * at each fourth digit and settles a shorter last group after the loop. It stops at the first
 * error, and bytes decoded so far are discarded.
 */
#include "engine/text/Base64.h"

#include <array>

namespace Quorvane::Engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both markers are negative to stay apart from the digit values 0 to 63.
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> MakeTable()
{
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table)
    {
        entry = kInvalid;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    {
        // The cast keeps the index from going negative where char is signed.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (char space : {' ', '\t', '\r', '\n'})
    {
        table[static_cast<unsigned char>(space)] = kSpace;
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kTable = MakeTable();

// The message is optional; a null error pointer just drops it.
bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
    {
        *error = message;
    }
    return false;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // The first byte goes highest: 4D 61 6E splits into 19, 22, 5 and 46, which is "TWFu".
        std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
        {
            text.push_back(kAlphabet[(group >> shift) & 63u]);
        }
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // One or two bytes are left, with zero bits filling the last digit: 4D gives "TQ==", 4D 61
        // gives "TWE=".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2)
        {
            group |= std::uint32_t{bytes[i + 1]} << 8;
        }
        text.push_back(kAlphabet[(group >> 18) & 63u]);
        text.push_back(kAlphabet[(group >> 12) & 63u]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63u] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    // Only an estimate: white space makes it too high, a missing padding slightly too low.
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int digits = 0;
    int padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        auto c = static_cast<unsigned char>(text[i]);
        std::int8_t value = kTable[c];
        if (value == kSpace)
        {
            continue;
        }
        // Must come before the kInvalid test, since '=' is not in the alphabet and the table marks
        // it invalid.
        if (c == '=')
        {
            // Padding completes a group of two or three digits and ends the data.
            if (digits + padding < 2)
            {
                Fail(error, "misplaced padding at offset " + std::to_string(i));
                return std::nullopt;
            }
            ++padding;
            if (digits + padding > 4)
            {
                Fail(error, "too much padding at offset " + std::to_string(i));
                return std::nullopt;
            }
            continue;
        }
        // After padding only white space and more padding may follow, so joined padded texts are
        // refused.
        if (value == kInvalid || padding > 0)
        {
            Fail(error, "not a Base64 character at offset " + std::to_string(i));
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++digits == 4)
        {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            digits = 0;
        }
    }
    // Padding may be left out entirely but not in part: "TQ" and "TQ==" decode alike, "TQ=" fails.
    if (padding > 0 && digits + padding != 4)
    {
        Fail(error, "incomplete padding");
        return std::nullopt;
    }
    // Six bits can't fill a byte.
    if (digits == 1)
    {
        Fail(error, "a lone digit at the end");
        return std::nullopt;
    }
    // Two digits hold 12 bits; the lower four are filler and are shifted out.
    if (digits == 2)
    {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    }
    else if (digits == 3)
    {
        // Three digits hold 18 bits, two of them filler: "TWE" gives 4D, then 61 once the cast has
        // cut off the higher bits.
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace Quorvane::Engine
