#include "screen/number_form.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "numeric/bit_copy.h"

namespace bodeplot {
namespace {

// A float is m * 2^k with m < 2^24 and -149 <= k <= 104. For k >= 0 its value
// is an integer of at most 39 digits; for k < 0 it is m * 5^-k * 10^k, whose
// digit string has at most 112 digits. Limbs in base 10^9 keep the number
// decimal throughout, so the digits fall out without any division by ten.
constexpr std::uint32_t limbBase = 1000000000u;
constexpr int limbCapacity = 16;
constexpr int digitCapacity = limbCapacity * 9;

struct LimbNumber {
    std::array<std::uint32_t, limbCapacity> limb;  // least significant first
    int used;
};

// value = digit[0] ... digit[count - 1], read as an integer, times 10^exponent
struct DecimalForm {
    std::array<std::uint8_t, digitCapacity> digit;  // 0 to 9, most significant first
    int count;
    int exponent;
};

void multiplyBy(LimbNumber& number, std::uint32_t factor) {
    // limb < 10^9 and factor <= 5^13, so the product and carry fit in 64 bits.
    std::uint64_t carry = 0;
    for (int i = 0; i < number.used; ++i) {
        const std::uint64_t product = static_cast<std::uint64_t>(number.limb[i]) * factor + carry;
        number.limb[i] = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    while (carry != 0) {
        number.limb[number.used++] = static_cast<std::uint32_t>(carry % limbBase);
        carry /= limbBase;
    }
}

void dropTrailingZeros(DecimalForm& form) {
    while (form.count > 1 && form.digit[form.count - 1] == 0) {
        --form.count;
        ++form.exponent;
    }
}

// The exact decimal value of a finite, nonzero, non-negative float.
DecimalForm exactDecimal(float magnitude) {
    const auto bits = bitCopy<std::uint32_t>(magnitude);
    const int biasedExponent = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t significand = bits & 0x7FFFFFu;
    int binaryExponent = -149;  // subnormals share the smallest normal's scale
    if (biasedExponent != 0) {
        significand |= 0x800000u;
        binaryExponent = biasedExponent - 150;
    }

    LimbNumber number{};
    number.limb[0] = significand;  // below 2^24, so one limb
    number.used = 1;
    int decimalExponent = 0;
    if (binaryExponent > 0) {
        int remaining = binaryExponent;
        for (; remaining >= 30; remaining -= 30) multiplyBy(number, 1u << 30);
        multiplyBy(number, 1u << remaining);
    } else if (binaryExponent < 0) {
        // m * 2^-f = m * 5^f * 10^-f
        static constexpr std::array<std::uint32_t, 14> powerOfFive = {
            1u,     5u,      25u,      125u,     625u,      3125u,      15625u,
            78125u, 390625u, 1953125u, 9765625u, 48828125u, 244140625u, 1220703125u};
        int remaining = -binaryExponent;
        for (; remaining >= 13; remaining -= 13) multiplyBy(number, powerOfFive[13]);
        multiplyBy(number, powerOfFive[static_cast<std::size_t>(remaining)]);
        decimalExponent = binaryExponent;
    }

    DecimalForm form{};
    form.exponent = decimalExponent;
    std::uint32_t top = number.limb[number.used - 1];
    std::array<std::uint8_t, 9> topDigits{};
    int topCount = 0;
    do {
        topDigits[topCount++] = static_cast<std::uint8_t>(top % 10);
        top /= 10;
    } while (top != 0);
    while (topCount > 0) form.digit[form.count++] = topDigits[--topCount];
    for (int i = number.used - 2; i >= 0; --i) {
        std::uint32_t limb = number.limb[i];
        for (int place = 8; place >= 0; --place) {
            form.digit[form.count + place] = static_cast<std::uint8_t>(limb % 10);
            limb /= 10;
        }
        form.count += 9;
    }
    dropTrailingZeros(form);
    return form;
}

// Keeps the first `keep` digits; the first digit cut decides, 5 or more
// rounding up. Nines that the carry passes become zeros and are dropped, and
// a carry out of the leading digit leaves the single digit 1.
void roundToDigits(DecimalForm& form, int keep) {
    if (form.count <= keep) return;
    const bool roundUp = form.digit[keep] >= 5;
    form.exponent += form.count - keep;
    form.count = keep;
    if (roundUp) {
        int last = keep - 1;
        while (last >= 0 && form.digit[last] == 9) --last;
        if (last < 0) {
            form.digit[0] = 1;
            form.count = 1;
            form.exponent += keep;
        } else {
            ++form.digit[last];
            form.exponent += keep - 1 - last;
            form.count = last + 1;
        }
    }
    dropTrailingZeros(form);
}

void appendDigits(std::string& text, const DecimalForm& form, int from, int to) {
    for (int i = from; i < to; ++i) text.push_back(static_cast<char>('0' + form.digit[i]));
}

void appendBody(std::string& text, const DecimalForm& form) {
    const int n = form.count;
    const int e = form.exponent;
    if (e >= -7 && e + n <= 7) {
        const int before = e + n;  // digits before the decimal point
        if (before <= 0) {
            // No zero before the point: one half reads ".5".
            text.push_back('.');
            text.append(static_cast<std::size_t>(-before), '0');
            appendDigits(text, form, 0, n);
        } else if (before >= n) {
            appendDigits(text, form, 0, n);
            text.append(static_cast<std::size_t>(before - n), '0');
        } else {
            appendDigits(text, form, 0, before);
            text.push_back('.');
            appendDigits(text, form, before, n);
        }
        return;
    }
    appendDigits(text, form, 0, 1);
    if (n > 1) {
        text.push_back('.');
        appendDigits(text, form, 1, n);
    }
    // A float's decimal exponent lies between -45 and +38: two digits suffice.
    const int x = e + n - 1;
    const int magnitude = x < 0 ? -x : x;
    text.push_back('E');
    text.push_back(x < 0 ? '-' : '+');
    text.push_back(static_cast<char>('0' + magnitude / 10));
    text.push_back(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

// In four steps:
//   1. The sign place, and the texts of zero, infinities and not-a-number.
//   2. The exact decimal value of the magnitude, rounded to 16 significant
//      digits: the value's decimal form at double precision, which is the
//      form its text is taken from.
//   3. That form, not the exact value, rounded again to the 7 significant
//      digits that a float holds.
//   4. Plain or scientific notation for the digits and their exponent.
std::string numberWithoutSignPlace(float value) {
    std::string text = formatNumber(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string formatNumber(float value) {
    std::string text;
    text.reserve(14);
    // Zero, negative zero included, and not-a-number show a blank sign place.
    text.push_back(value < 0.0f ? '-' : ' ');
    if (std::isnan(value)) {
        text += "NAN";
        return text;
    }
    if (std::isinf(value)) {
        text += "INF";
        return text;
    }
    if (value == 0.0f) {
        text.push_back('0');
        return text;
    }
    DecimalForm form = exactDecimal(std::fabs(value));  // step 2
    roundToDigits(form, 16);
    roundToDigits(form, 7);  // step 3
    appendBody(text, form);  // step 4
    return text;
}

}  // namespace bodeplot
