// RSC headers and byte-order fields: the conversions between the 36-byte header and its
// in-memory form, the encoders of each form, the form and order detection, and the bounded
// getters and putters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/rsc_fixture.h"
#include "resource/rsc_bytes.h"
#include "resource/rsc_read_header.h"

namespace {

// Word i holds i in both of its bytes, so word 3 is 0x0303 and a field that lands in the wrong
// slot shows. Version 4 then replaces word 0 and leaves bits 0 and 1 clear, as the 36-byte form
// needs.
RSHDR sample_header() {
  RSHDR h{};
  // The struct is walked as an array from its first field: 18 words of two bytes make the 36
  // bytes, which holds only while RSHDR has no padding.
  uint16_t *w = &h.rsh_vrsn;
  for (int i = 0; i < 18; i++) w[i] = static_cast<uint16_t>(0x100 * i + i);
  h.rsh_vrsn = 4;
  return h;
}

TEST(RscHeader, ShortHeaderConvertsBothWays) {
  RSHDR h = sample_header();
  RSHDR32 l;
  // The third argument is added to the offsets and to rssize. rsh_object is word 1, 0x0101 or 257,
  // and becomes 293; the version becomes 4 | 3 = 7.
  rsc_hdr_from_file(&l, &h, 36);
  EXPECT_EQ(l.rsh_vrsn, 7) << "bits 0 and 1 mark the 32-bit form";
  EXPECT_EQ(l.rsh_extvrsn, RSHDR32_MARKER);
  EXPECT_EQ(l.rsh_object, h.rsh_object + 36u);
  EXPECT_EQ(l.rsh_trindex, h.rsh_trindex + 36u);
  EXPECT_EQ(l.rsh_nobs, h.rsh_nobs) << "counts are not moved";
  EXPECT_EQ(l.rsh_rssize, h.rsh_rssize + 36u);
  RSHDR back;
  // The same 36 is taken off again and the version returns from 7 to 4, otherwise memcmp would
  // find a difference.
  rsc_hdr_to_file(&back, &l, 36);
  EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);
  // 16-bit values are taken without sign.
  h.rsh_nobs = 0xFFFF;
  // With a shift of 0 only the widening is tested: sign extension would turn 0xFFFF into
  // 0xFFFFFFFF.
  rsc_hdr_from_file(&l, &h, 0);
  EXPECT_EQ(l.rsh_nobs, 0xFFFFu);
}

TEST(RscHeader, SwapsReverseEveryField) {
  RSHDR h = sample_header(), s = h;
  rshdr_swap(&s);
  EXPECT_EQ(s.rsh_object, static_cast<uint16_t>((h.rsh_object >> 8) | (h.rsh_object << 8)));
  rshdr_swap(&s);
  EXPECT_EQ(std::memcmp(&s, &h, sizeof h), 0);
  RSHDR32 l{}, c;
  l.rsh_vrsn = 0x0103;
  l.rsh_rssize = 0x11223344;
  rshdr32_copy(&c, &l);
  rshdr32_swap(&c);
  EXPECT_EQ(c.rsh_vrsn, 0x0301);
  EXPECT_EQ(c.rsh_rssize, 0x44332211u);
}

TEST(RscHeader, EncodersWriteTheFileLayout) {
  for (int order : {RSC_ORDER_INTEL, RSC_ORDER_MOTOROLA}) {
    RSHDR h = sample_header();
    std::vector<uint8_t> b(72, 0);
    RSC_WBYTES w = rsc_wbytes(b.data(), b.size(), order);
    ASSERT_EQ(rshdr_encode(&w, 0, &h), 1);
    // The bytes are read with the fixture's own getter, so an error shared by encoder and decoder
    // cannot cancel out.
    EXPECT_EQ(fx_get16(b, 2, order), h.rsh_object);
    EXPECT_EQ(fx_get16(b, 34, order), h.rsh_rssize);
    RSC_BYTES r = rsc_bytes(b.data(), b.size(), order);
    RSHDR back;
    ASSERT_EQ(rshdr_decode(&r, 0, &back), 1);
    EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);
    RSHDR32 l;
    rsc_hdr_from_file(&l, &h, 0);
    // The long header overwrites the short one in b, and r, made earlier, must see the new bytes.
    // The marker sits at byte 2, where the short form keeps rsh_object.
    ASSERT_EQ(rshdr32_encode(&w, 0, &l), 1);
    EXPECT_EQ(fx_get16(b, 2, order), RSHDR32_MARKER);
    EXPECT_EQ(fx_get32(b, 4, order), l.rsh_object);
    EXPECT_EQ(fx_get32(b, 68, order), l.rsh_rssize);
    RSHDR32 l2;
    ASSERT_EQ(rshdr32_decode(&r, 0, &l2), 1);
    EXPECT_EQ(std::memcmp(&l2, &l, sizeof l), 0);
    EXPECT_EQ(rshdr32_decode(&r, 1, &l2), 0) << "a header that does not fit is refused";
  }
}

TEST(RscHeader, DetectsFormAndOrder) {
  struct Case {
    int header, order;
    int size, reversed;
  };
  const Case cases[] = {{36, FX_INTEL, 36, 0},
                        {36, FX_MOTOROLA, 36, 1},
                        {56, FX_INTEL, 56, 0},
                        {72, FX_INTEL, 72, 0},
                        {72, FX_MOTOROLA, 72, 1}};
  for (const Case &c : cases) {
    RscFixture fx;
    fx.order = c.order;
    fx.header = c.header;
    fx.strings = {"one", "two"};
    FxLayout lay;
    std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
    RSC_HEADER_FORM f;
    // The detector gets at most the first 72 bytes of the file, but its full size as the third
    // argument, since rssize is checked against that.
    ASSERT_EQ(rsc_header_detect(b.data(), b.size() < 72 ? b.size() : 72, b.size(), &f), 1) << c.header;
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.reversed, c.reversed);
    EXPECT_EQ(f.header.rsh_frstr, lay.frstr);
    EXPECT_EQ(f.header.rsh_nstring, 2u);
    EXPECT_EQ(f.header.rsh_rssize, lay.rssize);
    // A file shorter than its rssize fits no form.
    EXPECT_EQ(rsc_header_detect(b.data(), 72, lay.rssize - 1, &f), 0) << c.header;
  }
}

TEST(RscHeader, PlausibilityOfTheShortHeader) {
  RSHDR h{};
  uint16_t *w = &h.rsh_vrsn;
  // Words 1 to 9 are the offsets. At 40 they equal rssize, which is allowed: an empty section may
  // start at the end.
  for (int i = 1; i <= 9; i++) w[i] = 40;
  h.rsh_rssize = 40;
  EXPECT_EQ(rshdr_plausible(&h, 40), 1);
  EXPECT_EQ(rshdr_plausible(&h, 39), 0) << "rssize past the file";
  h.rsh_imdata = 100;
  EXPECT_EQ(rshdr_plausible(&h, 40), 1) << "imdata is not looked at without images";
  h.rsh_nbb = 1;
  EXPECT_EQ(rshdr_plausible(&h, 40), 0);
  h.rsh_nbb = 0;
  // The file size rises to 100 here, so that only the offset 41 against rssize 40 can be the cause
  // of the refusal.
  h.rsh_trindex = 41;
  EXPECT_EQ(rshdr_plausible(&h, 100), 0) << "an offset past rssize";
  h.rsh_trindex = 40;
  h.rsh_ntree = 2340;
  EXPECT_EQ(rshdr_plausible(&h, 40), 0);
  h.rsh_ntree = 2339;
  EXPECT_EQ(rshdr_plausible(&h, 40), 1);
  EXPECT_EQ(rshdr_plausible(&h, 65535), 0) << "a large file needs version bit 2";
  h.rsh_vrsn = 4;
  EXPECT_EQ(rshdr_plausible(&h, 65535), 1);
  h.rsh_vrsn = 1;
  EXPECT_EQ(rshdr_plausible(&h, 40), 1);
  h.rsh_vrsn = 2;
  EXPECT_EQ(rshdr_plausible(&h, 40), 0);
}

TEST(RscBytes, GettersAndPuttersStayInsideTheBlock) {
  uint8_t data[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  RSC_BYTES m = rsc_bytes(data, sizeof data, RSC_ORDER_MOTOROLA);
  RSC_BYTES i = rsc_bytes(data, sizeof data, RSC_ORDER_INTEL);
  EXPECT_EQ(rsc_get_u16(&m, 0), 0x1234);
  EXPECT_EQ(rsc_get_u16(&i, 0), 0x3412);
  EXPECT_EQ(rsc_get_u32(&m, 2), 0x56789ABCu);
  EXPECT_EQ(rsc_get_u32(&i, 2), 0xBC9A7856u);
  EXPECT_EQ(rsc_get_i16(&m, 4), static_cast<int16_t>(0x9ABC));
  EXPECT_EQ(rsc_get_u32(&m, 3), 0u) << "a field past the end reads as 0";
  EXPECT_EQ(rsc_get_u16(&m, UINT64_MAX), 0);
  EXPECT_EQ(rsc_bytes_has(&m, 4, 2), 1);
  EXPECT_EQ(rsc_bytes_has(&m, 4, 3), 0);
  // The sum 2 + UINT64_MAX wraps to 1, which would seem to lie inside the six bytes.
  EXPECT_EQ(rsc_bytes_has(&m, 2, UINT64_MAX), 0) << "no overflow in the range test";
  RSC_WBYTES w = rsc_wbytes(data, sizeof data, RSC_ORDER_INTEL);
  EXPECT_EQ(rsc_put_u16(&w, 0, 0xABCD), 1);
  EXPECT_EQ(data[0], 0xCD);
  EXPECT_EQ(rsc_put_u32(&w, 4, 1), 0) << "nothing is written past the end";
  EXPECT_EQ(data[4], 0x9A);
  int terminated;
  uint8_t text[5] = {'a', 'b', 0, 'c', 'd'};
  RSC_BYTES t = rsc_bytes(text, sizeof text, RSC_ORDER_INTEL);
  // The count stops at the 0 byte, at the limit or at the end of the block, whichever comes first,
  // and terminated is 1 only for the 0 byte.
  EXPECT_EQ(rsc_text_length(&t, 0, 100, &terminated), 2u);
  EXPECT_EQ(terminated, 1);
  EXPECT_EQ(rsc_text_length(&t, 3, 100, &terminated), 2u);
  EXPECT_EQ(terminated, 0) << "a text that runs into the end of the block";
  EXPECT_EQ(rsc_text_length(&t, 0, 1, &terminated), 1u);
  EXPECT_EQ(rsc_text_length(&t, 9, 100, &terminated), 0u);
}

}  // namespace
