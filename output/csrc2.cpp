// C source, second form: named string arrays, initialised GEM structures that point at each
// other by address, image data as bytes, and the portability head with the loader functions.
#include "output/csrc2.h"

#include <cstdio>

#include "output/csrc_common.h"
#include "output/driver.h"
#include "output/driver_file.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"

// Turns a resource document into a C source whose arrays point at each other by name and address.
// csrc2_write numbers the document, then has the template engine expand the head and body texts;
// at "%d" the engine calls csrc2_write_data, which runs one writer per array. The writers share a
// C2 with one output block and one ok flag, and each walks the document again. The numbers in
// names such as IMAGE3 come from those walks, so array definitions and references agree only while
// the walks count alike. Arrays are written before the arrays that point into them.
const char csrc2_template_head[] = R"TPL(/*
 * GEM resource C output of %n
 *
 * created by VARN %V
 */

#include <portab.h>

#ifdef OS_WINDOWS
#  include <portaes.h>
#  define SHORT _WORD
#  ifdef __WIN32__
#    define _WORD signed short
#  else
#    define _WORD signed int
#    pragma option -zE_FARDATA
#  endif
#else
#  ifdef __TURBOC__
#    include <portaes.h>
#    define CP (_WORD *)
#  endif
#endif

#ifdef OS_UNIX
#  include <portaes.h>
#  define SHORT _WORD
#else
#  ifdef __GNUC__
#    ifndef __PORTAES_H__
#      include <aesbind.h>
#      define _WORD int
#      define CP (char *)
#      define CW (short *)
#    endif
#  endif
#endif


#ifdef __SOZOBONX__
#  include <xgemfast.h>
#else
#  ifdef SOZOBON
#    include <aes.h>
#  endif
#endif

#ifdef MEGAMAX
#  include <gembind.h>
#  include <gemdefs.h>
#  include <obdefs.h>
#  define _WORD int
#  define SHORT int
#endif

#ifndef OS_NORMAL
#  define OS_NORMAL 0x0000
#endif
#ifndef OS_SELECTED
#  define OS_SELECTED 0x0001
#endif
#ifndef OS_CROSSED
#  define OS_CROSSED 0x0002
#endif
#ifndef OS_CHECKED
#  define OS_CHECKED 0x0004
#endif
#ifndef OS_DISABLED
#  define OS_DISABLED 0x0008
#endif
#ifndef OS_OUTLINED
#  define OS_OUTLINED 0x0010
#endif
#ifndef OS_SHADOWED
#  define OS_SHADOWED 0x0020
#endif
#ifndef OS_WHITEBAK
#  define OS_WHITEBAK 0x0040
#endif
#ifndef OS_DRAW3D
#  define OS_DRAW3D 0x0080
#endif

#ifndef OF_NONE
#  define OF_NONE 0x0000
#endif
#ifndef OF_SELECTABLE
#  define OF_SELECTABLE 0x0001
#endif
#ifndef OF_DEFAULT
#  define OF_DEFAULT 0x0002
#endif
#ifndef OF_EXIT
#  define OF_EXIT 0x0004
#endif
#ifndef OF_EDITABLE
#  define OF_EDITABLE 0x0008
#endif
#ifndef OF_RBUTTON
#  define OF_RBUTTON 0x0010
#endif
#ifndef OF_LASTOB
#  define OF_LASTOB 0x0020
#endif
#ifndef OF_TOUCHEXIT
#  define OF_TOUCHEXIT 0x0040
#endif
#ifndef OF_HIDETREE
#  define OF_HIDETREE 0x0080
#endif
#ifndef OF_INDIRECT
#  define OF_INDIRECT 0x0100
#endif
#ifndef OF_FL3DIND
#  define OF_FL3DIND 0x0200
#endif
#ifndef OF_FL3DBAK
#  define OF_FL3DBAK 0x0400
#endif
#ifndef OF_FL3DACT
#  define OF_FL3DACT 0x0600
#endif
#ifndef OF_MOVEABLE
#  define OF_MOVEABLE 0x0800
#endif
#ifndef OF_POPUP
#  define OF_POPUP 0x1000
#endif

#ifndef R_CICONBLK
#  define R_CICONBLK 17
#endif
#ifndef R_CICON
#  define R_CICON 18
#endif

#ifndef G_SWBUTTON
#  define G_SWBUTTON 34
#endif
#ifndef G_POPUP
#  define G_POPUP 35
#endif
#ifndef G_EDIT
#  define G_EDIT 37
#endif
#ifndef G_SHORTCUT
#  define G_SHORTCUT 38
#endif
#ifndef G_SLIST
#  define G_SLIST 39
#endif
#ifndef G_EXTBOX
#  define G_EXTBOX 40
#endif
#ifndef G_OBLINK
#  define G_OBLINK 41
#endif

#ifndef _WORD
#  ifdef WORD
#    define _WORD WORD
#  else
#    define _WORD short
#  endif
#endif

#ifndef _UBYTE
#  define _UBYTE char
#endif

#ifndef _LONG
#  ifdef LONG
#    define _LONG LONG
#  else
#    define _LONG long
#  endif
#endif

#ifdef __PORTAES_H__
#  define C_UNION(x) { (_LONG)(x) }
#endif
#ifdef __PUREC__
#  define C_UNION(x) { (_LONG)(x) }
#endif
#ifndef C_UNION
#  define C_UNION(x) (_LONG)(x)
#endif

#ifndef SHORT
#  define SHORT short
#endif

#ifndef CP
#  define CP (SHORT *)
#endif

#ifndef CW
#  define CW (_WORD *)
#endif


#define RSC_STATIC_FILE 1

#include "%n.%h"

#ifndef RSC_NAMED_FUNCTIONS
#  define RSC_NAMED_FUNCTIONS 0
#endif

#undef defRSHInit
#undef defRSHInitBit
#undef defRSHInitStr
#ifndef RsArraySize
#define RsArraySize(array) (_WORD)(sizeof(array)/sizeof(array[0]))
#define RsPtrArraySize(type, array) (type *)array, RsArraySize(array)
#endif
#define defRSHInit( aa, bb ) RSHInit( aa, bb, RsPtrArraySize(OBJECT *, rs_trindex), RsArraySize(rs_object) )
#define defRSHInitBit( aa, bb ) RSHInitBit( aa, bb, RsPtrArraySize(BITBLK *, rs_frimg) )
#define defRSHInitStr( aa, bb ) RSHInitStr( aa, bb, RsPtrArraySize(_UBYTE *, rs_frstr) )

#ifndef GetTextSize
extern _VOID GetTextSize(_WORD *_width, _WORD *_height);
#endif
#ifndef W_Cicon_Setpalette
extern _BOOL W_Cicon_Setpalette(_WORD *_palette);
#endif
#ifndef hrelease_objs
extern _VOID hrelease_objs(OBJECT *_ob, _WORD _num_objs);
#endif
#ifndef hfix_objs
extern _VOID *hfix_objs(RSHDR *_hdr, OBJECT *_ob, _WORD _num_objs);
#endif

)TPL";

// The engine puts the arrays at "%d" and totals at the count letters. An array with no records is
// not written, so the code that uses it sits under "#if NUM_x != 0" and vanishes with it. The load
// function takes a coordinate as characters in the low byte plus pixels in the high byte: 0x0203
// with 8-pixel characters becomes 3 * 8 + 2 = 26. That changes rs_object in place, so a second
// call would convert values that are already pixels.
const char csrc2_template_body[] = R"TPL(#ifndef RLOCAL
#  if RSC_STATIC_FILE
#    ifdef LOCAL
#      define RLOCAL LOCAL
#    else
#      define RLOCAL static
#    endif
#  else
#    define RLOCAL
#  endif
#endif


%d

#if RSC_STATIC_FILE
#undef NUM_STRINGS
#undef NUM_BB
#undef NUM_IB
#undef NUM_CIB
#undef NUM_CIC
#undef NUM_TI
#undef NUM_FRSTR
#undef NUM_FRIMG
#undef NUM_OBS
#undef NUM_TREE
#undef NUM_UD
#define NUM_STRINGS %s
#define NUM_BB		%B
#define NUM_IB		%I
#define NUM_CIB     %C
#define NUM_CIC     %c
#define NUM_TI		%t
#define NUM_FRSTR	%S
#define NUM_FRIMG	%F
#define NUM_OBS     %O
#define NUM_TREE	%T
#define NUM_UD		%U


#if RSC_NAMED_FUNCTIONS
#ifdef __STDC__
_WORD %n_rsc_load(void)
#else
_WORD %n_rsc_load()
#endif
{
#ifndef RSC_HAS_PALETTE
#  define RSC_HAS_PALETTE 0
#endif
#ifndef RSC_USE_PALETTE
#  define RSC_USE_PALETTE 0
#endif
#if RSC_HAS_PALETTE || RSC_USE_PALETTE
	W_Cicon_Setpalette(&rgb_palette[0][0]);
#endif
#if NUM_OBS != 0
	{
		_WORD Obj;
		OBJECT *tree;
		_WORD wchar, hchar;
		GetTextSize(&wchar, &hchar);
		for (Obj = 0, tree = rs_object; Obj < NUM_OBS; Obj++, tree++)
		{
			tree->ob_x = wchar * (tree->ob_x & 0xff) + (tree->ob_x >> 8);
			tree->ob_y = hchar * (tree->ob_y & 0xff) + (tree->ob_y >> 8);
			tree->ob_width = wchar * (tree->ob_width & 0xff) + (tree->ob_width >> 8);
			tree->ob_height = hchar * (tree->ob_height & 0xff) + (tree->ob_height >> 8);
		}
		hfix_objs(NULL, rs_object, NUM_OBS);
	}
#endif
	return 1;
}


#ifdef __STDC__
_WORD %n_rsc_gaddr(_WORD type, _WORD idx, void *gaddr)
#else
_WORD %n_rsc_gaddr(type, idx, gaddr)
_WORD type;
_WORD idx;
void *gaddr;
#endif
{
	switch (type)
	{
#if NUM_TREE != 0
	case R_TREE:
		if (idx < 0 || idx >= NUM_TREE)
			return 0;
		*((OBJECT **)gaddr) = rs_trindex[idx];
		break;
#endif
#if NUM_OBS != 0
	case R_OBJECT:
		if (idx < 0 || idx >= NUM_OBS)
			return 0;
		*((OBJECT **)gaddr) = &rs_object[idx];
		break;
#endif
#if NUM_TI != 0
	case R_TEDINFO:
		if (idx < 0 || idx >= NUM_TI)
			return 0;
		*((TEDINFO **)gaddr) = &rs_tedinfo[idx];
		break;
#endif
#if NUM_IB != 0
	case R_ICONBLK:
		if (idx < 0 || idx >= NUM_IB)
			return 0;
		*((ICONBLK **)gaddr) = &rs_iconblk[idx];
		break;
#endif
#if NUM_BB != 0
	case R_BITBLK:
		if (idx < 0 || idx >= NUM_BB)
			return 0;
		*((BITBLK **)gaddr) = &rs_bitblk[idx];
		break;
#endif
#if NUM_FRSTR != 0
	case R_STRING:
		if (idx < 0 || idx >= NUM_FRSTR)
			return 0;
		*((char **)gaddr) = (char *)(rs_frstr[idx]);
		break;
#endif
#if NUM_FRIMG != 0
	case R_IMAGEDATA:
		if (idx < 0 || idx >= NUM_FRIMG)
			return 0;
		*((BITBLK **)gaddr) = rs_frimg[idx];
		break;
#endif
#if NUM_OBS != 0
	case R_OBSPEC:
		if (idx < 0 || idx >= NUM_OBS)
			return 0;
		*((_LONG **)gaddr) = &rs_object[idx].ob_spec.index;
		break;
#endif
#if NUM_TI != 0
	case R_TEPTEXT:
		if (idx < 0 || idx >= NUM_TI)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_tedinfo[idx].te_ptext);
		break;
#endif
#if NUM_TI != 0
	case R_TEPTMPLT:
		if (idx < 0 || idx >= NUM_TI)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_tedinfo[idx].te_ptmplt);
		break;
#endif
#if NUM_TI != 0
	case R_TEPVALID:
		if (idx < 0 || idx >= NUM_TI)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_tedinfo[idx].te_pvalid);
		break;
#endif
#if NUM_IB != 0
	case R_IBPMASK:
		if (idx < 0 || idx >= NUM_IB)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_iconblk[idx].ib_pmask);
		break;
#endif
#if NUM_IB != 0
	case R_IBPDATA:
		if (idx < 0 || idx >= NUM_IB)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_iconblk[idx].ib_pdata);
		break;
#endif
#if NUM_IB != 0
	case R_IBPTEXT:
		if (idx < 0 || idx >= NUM_IB)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_iconblk[idx].ib_ptext);
		break;
#endif
#if NUM_BB != 0
	case R_BIPDATA:
		if (idx < 0 || idx >= NUM_BB)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_bitblk[idx].bi_pdata);
		break;
#endif
#if NUM_FRSTR != 0
	case R_FRSTR:
		if (idx < 0 || idx >= NUM_FRSTR)
			return 0;
		*((char ***)gaddr) = (char **)(&rs_frstr[idx]);
		break;
#endif
#if NUM_FRIMG != 0
	case R_FRIMG:
		if (idx < 0 || idx >= NUM_FRIMG)
			return 0;
		*((BITBLK ***)gaddr) = &rs_frimg[idx];
		break;
#endif
	default:
		return 0;
	}
	return 1;
}


#ifdef __STDC__
_WORD %n_rsc_free(void)
#else
_WORD %n_rsc_free()
#endif
{
#if NUM_OBS != 0
	hrelease_objs(rs_object, NUM_OBS);
#endif
	return 1;
}

#endif /* RSC_NAMED_FUNCTIONS */

#else /* !RSC_STATIC_FILE */
int rs_numstrings = %s;
int rs_numfrstr = %S;

int rs_nuser = %U;
int rs_numimages = %i;
int rs_numbb = %B;
int rs_numfrimg = %F;
int rs_numib = %I;
int rs_numcib = %C;
int rs_numti = %t;
int rs_numobs = %O;
int rs_numtree = %T;

char rs_name[] = "%n.rsc";

int _rsc_format = 2; /* RSC_FORM_SOURCE2 */
#endif /* RSC_STATIC_FILE */
)TPL";

namespace {

// The C words of the second form.
const char W_STATIC[] = "static ";
const char W_CHAR[] = "char";
// The head text defines _UBYTE and _WORD where the compiler's headers do not, so the arrays can
// use them freely.
const char W_UBYTE[] = "_UBYTE";
const char W_WORD[] = "_WORD";

// The head of the palette array; its three "%s" take the word type, "static " and the word
// type again.
const char palette_head[] =
    "\n"
    "#define RSC_HAS_PALETTE 1\n"
    "#ifndef RSC_USE_PALETTE\n"
    "#  define RSC_USE_PALETTE 0\n"
    "#endif\n"
    "#if (RSC_STATIC_FILE && RSC_NAMED_FUNCTIONS) || RSC_USE_PALETTE\n"
    "#if RSC_USE_PALETTE && !RSC_NAMED_FUNCTIONS && RSC_STATIC_FILE\n"
    "%s rgb_palette[][4] = {\n"
    "#else\n"
    "%s%s rgb_palette[][4] = {\n"
    "#endif\n";

// What every writer of one data part needs.
struct C2 {
  // Holds the block and the ok flag; the walks stop as soon as a callback sees ok at 0.
  CSRC_OUT out;
  RSC_DOC *doc;
  // The totals after numbering. A writer whose total here is 0 leaves its array out, and the row
  // writers pass the total to csrc_comma together with the row's position.
  RSHDR32 *counts;
  // The built RSC image, the source of the object records and of the CRC text.
  RSC_IMAGE *image;
  int verbose;
  // Start of the string names. It is filled before the first writer runs, because definitions and
  // references must spell it alike.
  char prefix[2 * DOC_TITLE_SIZE];
};

// Pieces of a line into the writer's block: the record lines are many, and a printf of each
// cost most of the time of the whole source.
void put(C2 *c, const char *text) {
  // The block keeps its own ok flag; copying it to out.ok after each piece lets the callbacks test
  // one flag, whether the text went through csrc_put or straight into the block.
  obuf_text(c->out.buf, text);
  c->out.ok = c->out.buf->ok;
}
// The same for a text whose length is known at compile time.
template <size_t N>
void put_lit(C2 *c, const char (&text)[N]) {
  // N counts the closing zero byte of the literal, which must not reach the file, hence N - 1.
  // Pass literals here, not char buffers, whose whole size would be written.
  obuf_bytes(c->out.buf, text, N - 1);
  c->out.ok = c->out.buf->ok;
}
void put_long(C2 *c, long value) {
  obuf_long(c->out.buf, value);
  c->out.ok = c->out.buf->ok;
}
// "<prefix>_string_<n>", the name of string n.
void put_string_name(C2 *c, long n) {
  // The definition in write_strings and the references in the other arrays are mostly built here;
  // write_frstr, write_iconblks and write_ciconblks also spell the pattern in format strings, so a
  // change of the name has to be made there too.
  put(c, c->prefix);
  put_lit(c, "_string_");
  put_long(c, n);
}

// " /* name */" behind a record line of a named object, nothing for an unnamed one.
const char *name_comment(char *buf, size_t size, const char *name) {
  // Makes the result an empty string for a null or empty name, so a caller can append it without a
  // test.
  buf[0] = 0;
  if (name && name[0]) {
    char safe[3 * OBJ_NAME_SIZE];
    // The decoration takes 7 characters and the closing zero one more, which fits in the 16 that
    // callers add to 3 * OBJ_NAME_SIZE.
    std::snprintf(buf, size, " /* %s */", csrc_comment_text(safe, sizeof safe, name));
  }
  return buf;
}

// "/* word of name */" in front of an image array of a named object or entry.
void array_comment(C2 *c, const char *word, const char *name) {
  // An unnamed object or entry gets no comment line at all; its array is still written by the
  // caller.
  if (!name || !name[0]) return;
  char safe[3 * ENTRY_NAME_SIZE];
  csrc_put(&c->out, "/* %s of %s */\n", word, csrc_comment_text(safe, sizeof safe, name));
}

// Defines the string arrays, numbered from 0 in the order of csrc_walk_strings. References
// elsewhere use num->str from other walks, so this order and that numbering must stay the same,
// and a string may not be skipped here even when it is empty.
void write_strings(C2 *c) {
  host_progress_step(4);
  CSRC_OUT *o = &c->out;
  long n = 0;
  auto def = [&](const char *text, long length, int lang) {
    put_lit(c, W_STATIC);
    put_lit(c, W_CHAR);
    put_lit(c, " ");
    put_string_name(c, n);
    put_lit(c, "[] = ");
    csrc_literal(o, text, length, lang);
    put_lit(c, ";\n");
    n++;
    return o->ok != 0;
  };
  // An edit field's template is written in every language of the document.
  CSRC_COUNT count{};
  // The last argument is true just for part 1, the template, of an edit field; other strings are
  // written with lang 0.
  csrc_walk_strings(c->doc, &count, [&](const CSRC_STR &s) { return def(s.text, s.length, s.part == 1 && s.edit); });
  if (c->doc->layout.embed_rsm_crc) {
    char crc[64];
    // The CRC text follows the document's own strings and so takes the last number. write_frstr
    // relies on this when it refers to it as n_strings - 1.
    def(csrc_crc_text(c->image, crc, sizeof crc), -1, 0);
  }
  if (n > 0) csrc_put(o, "\n\n");
}

// The total comes from the numbering of the document, not from the RSC header counts, so
// csrc2_number has to run first. Object lines of type G_USERDEF point into this array.
void write_userblks(C2 *c) {
  long total = c->doc->n_userblks;
  if (total == 0) return;
  host_progress_step(3);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sUSERBLK rs_userblk[] = {\n", W_STATIC);
  csrc_userblk_lines(o, c->doc, total);
  csrc_put(o, "};\n\n\n");
}

// An image array body: the bytes in memory order as "0xAB", sixteen to a line. The arrays
// hold most of a source's bytes, so each byte is a copy of its ready text.
void byte_array(CSRC_OUT *o, const uint8_t *data, long bytes) {
  // C does not accept an empty initialiser list in the older dialects the source is meant for, so
  // an array without bytes gets a single 0.
  if (bytes <= 0) csrc_put(o, "0\n");
  static const char digits[] = "0123456789ABCDEF";
  OUT_BUF *b = o->buf;
  // Characters go straight into the block's storage here, so this loop has to do the room check
  // and the update of b->used itself.
  for (long i = 0; i < bytes && b->ok; i++) {
    // Room for one value and the longest separator.
    if (b->used + 8 > sizeof b->data) obuf_flush(b);
    char *p = b->data + b->used;
    // A missing data pointer with a length gives that many zero bytes, so the array keeps its
    // size.
    unsigned v = data ? data[i] : 0u;
    p[0] = '0';
    p[1] = 'x';
    // The high half of the byte picks the first digit and the low half the second: 0xA7 gives
    // digits[10] = 'A' and digits[7] = '7'.
    p[2] = digits[v >> 4];
    p[3] = digits[v & 15];
    size_t n = 4;
    // The last byte gets no separator. Otherwise the line breaks after i = 15, 31 and so on, which
    // is after sixteen values.
    if (i + 1 < bytes) {
      p[n++] = ',';
      p[n++] = ' ';
      if (i % 16 == 15) p[n++] = '\n';
    }
    b->used += n;
  }
  // Closes the array opened by the caller; the 4 is the length of "};" and two line feeds.
  obuf_bytes(b, "};\n\n", 4);
  o->ok = b->ok;
}

// Every image array in entry and object order; the numbers of colour icons and of their
// resolutions met.
void write_images(C2 *c, long *cicons, long *resolutions) {
  host_progress_step(5);
  CSRC_OUT *o = &c->out;
  CSRC_COUNT count{};
  csrc_walk_arrays(c->doc, &count, [&](const CSRC_ARRAY &a) {
    array_comment(c, a.what, a.name);
    // Arrays of a colour icon carry a label made by the walk, which write_ciconblks refers to as
    // RS<n>_MMASK and RS<n>_MDATA. Other arrays are plain IMAGE<n>.
    if (a.type == G_CICON)
      csrc_put(o, "%s%s %s[] = {\n", W_STATIC, W_UBYTE, a.label);
    else {
      put_lit(c, W_STATIC);
      put_lit(c, W_UBYTE);
      put_lit(c, " IMAGE");
      // The walk's image number, the same one that BITBLK and ICONBLK lines take from num->img.
      put_long(c, long(a.image));
      put_lit(c, "[] = {\n");
    }
    byte_array(o, a.data, a.bytes);
    return o->ok != 0;
  });
  if (count.images != 0) csrc_put(o, "\n");
  *cicons = count.cicons;
  *resolutions = count.cicon_res;
}

// rs_frstr lists every alert and free string, also one without a text, so that free string
// n is the same in the source, the include file and the RSC file.
void write_frstr(C2 *c) {
  host_progress_step(6);
  long total = c->counts->rsh_nstring, n = 0;
  if (total == 0) return;
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%s%s *rs_frstr[] = {\n", W_STATIC, W_CHAR);
  CSRC_COUNT count{};
  csrc_walk_entries(c->doc, &count, [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
    // Returning true here passes over an entry of another class and goes on with the walk; false
    // would end it.
    if (cls != CSRC_STRING) return true;
    put_lit(c, "\t");
    // The string's number within the whole document, not the row n: object strings share the
    // numbering, so row 0 may well point at string 12.
    put_string_name(c, long(num->str[0]));
    put(c, csrc_comma(n, total));
    put_lit(c, "\n");
    n++;
    return o->ok != 0;
  });
  if (c->doc->layout.embed_rsm_crc) {
    // Adds the CRC text as the last row, using the last number handed out by the numbering.
    csrc_put(o, "\t%s_string_%ld%s\n", c->prefix, long(c->doc->n_strings - 1), csrc_comma(n, total));
    n++;
  }
  // Keeps the array valid C when the header counts strings but the walk met none.
  if (n == 0) csrc_put(o, "0\n");
  csrc_put(o, "};\n\n\n");
}

// Writes the BITBLKs met by csrc_walk_bitblks. Both G_IMAGE objects and rs_frimg refer to them by
// row number, so a row may not be dropped or moved.
void write_bitblks(C2 *c) {
  long total = c->counts->rsh_nbb, n = 0;
  if (total == 0) return;
  host_progress_step(7);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sBITBLK rs_bitblk[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_bitblks(c->doc, &count, [&](const BITBLK *bb, CSRC_NUM *num) {
    BITBLK none{};
    // A missing record is written as zeros; the row stays, and with it the index of those that
    // follow.
    if (!bb) bb = &none;
    put_lit(c, "\t{ CP IMAGE");
    put_long(c, long(num->img[0]));
    put_lit(c, ", ");
    // Width, height and colour are written as unsigned 16-bit values, so a stored -1 appears as
    // 65535; the x and y offsets keep their sign.
    put_long(c, uint16_t(bb->bi_wb));
    put_lit(c, ", ");
    put_long(c, uint16_t(bb->bi_hl));
    put_lit(c, ", ");
    put_long(c, bb->bi_x);
    put_lit(c, ", ");
    put_long(c, bb->bi_y);
    put_lit(c, ", ");
    put_long(c, uint16_t(bb->bi_color));
    put_lit(c, " }");
    put(c, csrc_comma(n, total));
    put_lit(c, "\n");
    n++;
    return o->ok != 0;
  });
  csrc_put(o, "};\n\n\n");
}

// A table of pointers to the free images. Its rows take num->spec, the index in rs_bitblk, so that
// array must come first.
void write_frimg(C2 *c) {
  host_progress_step(8);
  long total = c->counts->rsh_nimages, n = 0;
  if (total == 0) return;
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sBITBLK *rs_frimg[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_entries(c->doc, &count, [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
    if (cls != CSRC_IMAGE) return true;
    csrc_put(o, "\t&rs_bitblk[%ld]%s\n", long(num->spec), csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  if (n == 0) csrc_put(o, "0\n");
  csrc_put(o, "};\n\n\n");
}

void write_iconblks(C2 *c) {
  long total = c->counts->rsh_nib, n = 0;
  if (total == 0) return;
  host_progress_step(9);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sICONBLK rs_iconblk[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_objects(c->doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    // Colour icons are passed over here; they have their own array, with the ICONBLK embedded in
    // it.
    if (node->type != G_ICON) return true;
    ICONBLK none{};
    // An icon without a record still takes a row of zeros, because object lines address icons by
    // row.
    const ICONBLK *ib = node->spec.iconblk ? node->spec.iconblk : &none;
    // A negative ib_char is widened to int before it is printed, so -1 gives 0xffffffff; the
    // "(_WORD)" in front narrows it again in the generated source. A positive value such as 0x1041
    // is printed as 0x1041 without the cast.
    csrc_put(o, "\t{ CW IMAGE%ld, CW IMAGE%ld, %s_string_%ld, %s0x%04x,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d }%s\n",
             long(num->img[0]), long(num->img[1]), c->prefix, long(num->str[0]), ib->ib_char < 0 ? "(_WORD)" : "",
             static_cast<unsigned>(int{ib->ib_char}), ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon,
             ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext, csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  csrc_put(o, "};\n\n\n");
}

// One row per resolution met by write_images. It has to precede rs_ciconblk, whose rows hold
// addresses in this array.
void write_cicons(C2 *c, long resolutions) {
  if (resolutions == 0) return;
  host_progress_step(12);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sCICON rs_cicon[] = {\n", W_STATIC);
  csrc_cicon_lines(o, c->doc, W_WORD, resolutions);
  csrc_put(o, "};\n\n\n");
}

// Each row combines the monochrome icon, the name of its text and the start of its colour
// resolutions.
void write_ciconblks(C2 *c, long cicons) {
  if (cicons == 0) return;
  host_progress_step(10);
  CSRC_OUT *o = &c->out;
  long n = 0;
  csrc_put(o, "%sCICONBLK rs_ciconblk[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_objects(c->doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_CICON) return true;
    CICONBLK none{};
    const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
    const ICONBLK *ib = &cb->monoblk;
    char list[32] = "0", note[3 * OBJ_NAME_SIZE + 16];
    // num->res is the row of the icon's first resolution in rs_cicon. An icon without a list keeps
    // "0", a null pointer in the generated source.
    if (cb->mainlist) std::snprintf(list, sizeof list, "&rs_cicon[%ld]", long(num->res));
    // The arguments follow the field order of the generated structure. The comma is placed before
    // the name comment, since inside it the compiler would not see it.
    csrc_put(o,
             "\t{ { (%s *) RS%ld_MMASK, (%s *) RS%ld_MDATA, %s_string_%ld, %d,%d,%d, %d,%d,%d,%d, "
             "%d,%d,%d,%d }, %s }%s%s\n",
             W_WORD, long(num->spec), W_WORD, long(num->spec), c->prefix, long(num->str[0]), ib->ib_char, ib->ib_xchar,
             ib->ib_ychar, ib->ib_xicon, ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext,
             ib->ib_wtext, ib->ib_htext, list, csrc_comma(n, cicons), name_comment(note, sizeof note, node->name));
    n++;
    return o->ok != 0;
  });
  csrc_put(o, "};\n\n\n");
}

// Writes the colour table and defines RSC_HAS_PALETTE, which the load function in the template
// body tests. A document without a palette gets neither.
void write_palette(C2 *c) {
  const RSC_DOC *doc = c->doc;
  if (!doc_has_palette(doc)) return;
  const EXT_SLOT *slot = &doc->ext_slots[EXT_SLOT_PALETTE];
  // An entry is four 16-bit words, 8 bytes: 2048 bytes give 256 entries. The division drops an
  // incomplete entry at the end.
  long entries = static_cast<long>(slot->length / 8);
  if (entries == 0) return;
  CSRC_OUT *o = &c->out;
  const uint16_t *w = reinterpret_cast<const uint16_t *>(slot->data);
  csrc_put(o, palette_head, W_WORD, W_STATIC, W_WORD);
  for (long i = 0; i < entries && o->ok; i++)
    csrc_put(o, "\t{ 0x%04X, 0x%04X, 0x%04X, 0x%04X }%s\n", w[4 * i], w[4 * i + 1], w[4 * i + 2], w[4 * i + 3],
             csrc_comma(i, entries));
  // The "#endif" closes the condition that palette_head opened around the array, so the two must
  // be changed together.
  csrc_put(o, "};\n#endif\n\n\n");
}

// One row per text object in walk order, matching the index that put_spec writes. The strings it
// points at are already defined.
void write_tedinfos(C2 *c) {
  long total = c->counts->rsh_nted, n = 0;
  if (total == 0) return;
  host_progress_step(11);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sTEDINFO rs_tedinfo[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_objects(c->doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (!csrc_is_text_type(node->type)) return true;
    TEDINFO none{};
    // A text object without a record gets zeros, which keeps later rows at their index.
    const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
    char font[OUT_TE_TEXT_SIZE], just[OUT_TE_TEXT_SIZE], note[3 * OBJ_NAME_SIZE + 16];
    put_lit(c, "\t{ ");
    // The strings come in the order of the TEDINFO fields: text, template, validation.
    for (int i = 0; i < 3; i++) {
      put_string_name(c, long(num->str[i]));
      put_lit(c, ", ");
    }
    put(c, out_te_font_text(font, sizeof font, te->te_font, c->verbose));
    put_lit(c, ", ");
    put_long(c, uint16_t(te->te_fontid));
    put_lit(c, ", ");
    put(c, out_te_just_text(just, sizeof just, te->te_just, c->verbose));
    put_lit(c, ", 0x");
    // The cast stops a negative colour word from being printed with extended sign bits. obuf_hex
    // works on the block directly; the put_lit after it brings any failure into out.ok.
    obuf_hex(o->buf, uint16_t(te->te_color), 1, 1);
    put_lit(c, ", 0x");
    obuf_hex(o->buf, uint16_t(te->te_fontsize), 1, 1);
    put_lit(c, ", ");
    put_long(c, te->te_thickness);
    put_lit(c, ", ");
    put_long(c, te->te_txtlen);
    put_lit(c, ",");
    put_long(c, te->te_tmplen);
    put_lit(c, " }");
    put(c, csrc_comma(n, total));
    put(c, name_comment(note, sizeof note, node->name));
    put_lit(c, "\n");
    n++;
    return o->ok != 0;
  });
  csrc_put(o, "};\n\n\n");
}

// The spec of an object line: the address of its record or string, or its plain value.
void put_spec(C2 *c, const OBJ_NODE *node, const CSRC_NUM *num, uint32_t value) {
  // Chooses the form by object type. With num->spec at 4, a text object gives &rs_tedinfo[4] and a
  // string type gives <prefix>_string_4; types without a record or string fall through to the
  // value from the image. A new type with a record needs its array name here.
  int t = node->type;
  long k = num->spec;
  const char *record = csrc_is_text_type(t) ? "&rs_tedinfo["
                       : t == G_IMAGE       ? "&rs_bitblk["
                       : t == G_USERDEF     ? "&rs_userblk["
                       : t == G_ICON        ? "&rs_iconblk["
                       : t == G_CICON       ? "&rs_ciconblk["
                                            : nullptr;
  if (record) {
    put(c, record);
    put_long(c, k);
    put_lit(c, "]");
  } else if (csrc_is_string_type(t)) {
    put_string_name(c, k);
  } else {
    put_lit(c, "0x");
    obuf_hex(c->out.buf, value, 1, 1);
    put_lit(c, "L");
  }
}

// Writes the objects of the trees into one flat array. Type, name and references come from the
// document, while links, flags, state, position and plain specs come from the built image.
void write_objects(C2 *c) {
  long total = c->counts->rsh_nobs, n = 0, tree = 0;
  if (total == 0) return;
  host_progress_step(13);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sOBJECT rs_object[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk(
      c->doc, &count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *) {
        if (cls != CSRC_TREE) return true;
        // A blank line separates trees, so the first one does not get it.
        if (tree > 0) csrc_put(o, "\n");
        tree++;
        char safe[3 * ENTRY_NAME_SIZE];
        csrc_put(o, "/* %s */\n\n", csrc_comment_text(safe, sizeof safe, e->name));
        return o->ok != 0;
      },
      [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
        CSRC_OBJECT rec;
        // n runs on across trees and doubles as the object's index in the image, so the walk has
        // to meet objects in the order the image was built in. A missing record ends the walk and
        // fails the whole source instead of leaving a gap in the array.
        if (!csrc_object_record(c->image, int32_t(n), &rec)) {
          log_printf(LOG_ERROR, "C source: object %ld is missing from the RSC image", n);
          o->ok = 0;
          return false;
        }
        char flags[NAMETAB_TEXT_SIZE], state[NAMETAB_TEXT_SIZE], note[3 * OBJ_NAME_SIZE + 16];
        put_lit(c, "\t{ ");
        put_long(c, rec.next);
        put_lit(c, ", ");
        put_long(c, rec.head);
        put_lit(c, ", ");
        put_long(c, rec.tail);
        put_lit(c, ", ");
        // The extended type belongs in the high byte of the type word, so it is written as a
        // shifted term to be added to the type's name: 18 gives "(18<<8)+". From 128 on the number
        // is written in hex, and 0 writes nothing.
        if (node->ext_type >= 128) {
          put_lit(c, "(0x");
          obuf_hex(o->buf, node->ext_type, 1, 1);
          put_lit(c, "<<8)+");
        } else if (node->ext_type) {
          put_lit(c, "(");
          put_long(c, node->ext_type);
          put_lit(c, "<<8)+");
        }
        put(c, obj_type_name(node->type));
        put_lit(c, ", ");
        put(c, obj_flags_text(flags, rec.flags, c->verbose, 0));
        put_lit(c, ", ");
        put(c, obj_state_text(state, rec.state, c->verbose, 0));
        // C_UNION comes from the template head, which adds braces for compilers where ob_spec is a
        // union.
        put_lit(c, ", C_UNION(");
        put_spec(c, node, num, rec.spec);
        put_lit(c, "), ");
        put_long(c, rec.x);
        put_lit(c, ",");
        put_long(c, rec.y);
        put_lit(c, ", ");
        put_long(c, rec.width);
        put_lit(c, ",");
        put_long(c, rec.height);
        put_lit(c, " }");
        put(c, csrc_comma(n, total));
        put(c, name_comment(note, sizeof note, node->name));
        put_lit(c, "\n");
        n++;
        return o->ok != 0;
      });
  csrc_put(o, "};\n\n\n");
}

// Points at the first object of each tree. If the first tree has 5 objects, the second row is
// &rs_object[5], so the table must follow rs_object.
void write_trindex(C2 *c) {
  long total = c->counts->rsh_ntree, n = 0;
  if (total == 0) return;
  host_progress_step(14);
  CSRC_OUT *o = &c->out;
  csrc_put(o, "%sOBJECT *rs_trindex[] = {\n", W_STATIC);
  CSRC_COUNT count{};
  csrc_walk_entries(c->doc, &count, [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
    if (cls != CSRC_TREE) return true;
    char safe[3 * ENTRY_NAME_SIZE];
    csrc_put(o, "\t&rs_object[%ld]%s /* %s */\n", long(num->first), csrc_comma(n, total),
             csrc_comment_text(safe, sizeof safe, e->name));
    n++;
    return o->ok != 0;
  });
  if (n == 0) csrc_put(o, "0\n");
  csrc_put(o, "};\n\n\n");
}

}  // namespace

// Numbers the whole document and updates counts in place. It has to run before the data part,
// whose writers decide by these totals which arrays exist.
void csrc2_number(RSC_DOC *doc, RSHDR32 *counts, RSC_IMAGE *) { csrc_number(doc, counts, nullptr); }

// Adds one tree to totals that already exist: the counters start from counts and doc, grow with
// the objects, and are stored back. With 10 objects so far, a tree of 4 leaves 14. Calling it
// twice for the same tree counts it twice. The tree count itself is left alone.
void csrc2_number_tree(RSC_DOC *doc, RSHDR32 *counts, OBJ_NODE *root) {
  CSRC_COUNT c{};
  c.objects = int32_t(counts->rsh_nobs);
  c.tedinfos = int32_t(counts->rsh_nted);
  c.iconblks = int32_t(counts->rsh_nib);
  c.bitblks = int32_t(counts->rsh_nbb);
  c.strings = doc->n_strings;
  // Two different numbers: doc->n_bitblks counts image data arrays, while rsh_nbb counts BITBLK
  // records.
  c.images = doc->n_bitblks;
  c.userblks = doc->n_userblks;
  c.cicons = doc->n_cicons;
  c.cicon_res = doc->n_cicon_res;
  tree_walk(root, true, [&](OBJ_NODE *node, int) {
    // The numbers given to the single object are thrown away; here just the growth of the counters
    // matters.
    CSRC_NUM num;
    csrc_count_object(&c, node, &num);
    return true;
  });
  counts->rsh_nobs = uint32_t(c.objects);
  counts->rsh_nted = uint32_t(c.tedinfos);
  counts->rsh_nib = uint32_t(c.iconblks);
  counts->rsh_nbb = uint32_t(c.bitblks);
  doc->n_strings = c.strings;
  doc->n_bitblks = c.images;
  doc->n_userblks = c.userblks;
  doc->n_cicons = c.cicons;
  doc->n_cicon_res = c.cicon_res;
}

// Called by the template engine for "%d", with counts already numbered. The order of the calls is
// part of the result, since the generated C has to define a name before another array takes its
// address.
int csrc2_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) {
  if (!doc || !counts) return 0;
  C2 c;
  // The block lives on this stack frame, so csrc_finish has to run before the return.
  OUT_BUF block;
  obuf_begin(&block);
  c.out.ok = block.ok;
  c.out.buf = &block;
  c.doc = doc;
  c.counts = counts;
  c.image = image;
  c.verbose = (doc->out_flags & OUT_VERBOSE) != 0;
  csrc_ident_name(c.prefix, sizeof c.prefix, doc);
  // Zero means no colour icons, and the two colour icon writers then leave their arrays out.
  long cicons = 0, resolutions = 0;
  write_strings(&c);
  write_userblks(&c);
  // Has to run before write_cicons and write_ciconblks, which depend on the two totals it fills
  // in.
  write_images(&c, &cicons, &resolutions);
  write_frstr(&c);
  write_bitblks(&c);
  write_frimg(&c);
  write_iconblks(&c);
  write_cicons(&c, resolutions);
  write_ciconblks(&c, cicons);
  write_palette(&c);
  write_tedinfos(&c);
  write_objects(&c);
  write_trindex(&c);
  return csrc_finish(&c.out);
}

int csrc2_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs) {
  // The image is required: its header supplies the starting counts and its records fill the object
  // lines.
  if (!image) {
    log_printf(LOG_ERROR, "C source %s: no RSC image was built", path);
    return 0;
  }
  char ext[16];
  csrc_header_ext(ext, sizeof ext);
  // A copy, so that the numbering below does not alter the header of the image.
  RSHDR32 counts = image->header;
  host_progress_file(path);
  // Nothing has been opened when this fails, so it returns without out_file_end.
  if (!out_file_begin(path)) return 0;
  // Must precede the template run, because the count placeholders and the data part both use the
  // new totals.
  csrc2_number(doc, &counts, image);

  // Where the file's name names a file it is the name the file was written under (case
  // kept): as it is in the #include, escaped in rs_name; every other "%n" the engine writes
  // as the C context around it demands (an identifier in the function names, safe text in
  // the comment).
  char base[PATH_MAX_LEN], file[PATH_MAX_LEN + 16], escaped[4 * PATH_MAX_LEN];
  // The 40 covers the fixed text: the rs_name line needs 18 characters before the name, 2 after it
  // and the closing zero, 21 in total.
  char include_line[4 * PATH_MAX_LEN + 40], name_line[4 * PATH_MAX_LEN + 40];
  csrc_file_base(base, sizeof base, path);
  // file and escaped are used twice; the include line is finished before the second name
  // overwrites them. With base "Demo" and extension "h" it reads #include "Demo.h", and the other
  // line names "Demo.rsc".
  std::snprintf(file, sizeof file, "%s.%s", base, out_ext.c_header);
  std::snprintf(include_line, sizeof include_line, "#include \"%s\"", csrc_include_name(escaped, sizeof escaped, file));
  std::snprintf(file, sizeof file, "%s.rsc", base);
  std::snprintf(name_line, sizeof name_line, "char rs_name[] = \"%s\";",
                csrc_template_string(escaped, sizeof escaped, file));
  // The left texts must match the template lines character for character, so an edit to either
  // line in the head or body has to be repeated here.
  const CSRC_SUBST subst[] = {
      {"#include \"%n.%h\"", include_line},
      {"char rs_name[] = \"%n.rsc\";", name_line},
  };
  const int n = sizeof subst / sizeof *subst;
  int ok = csrc_run_template(doc, &counts, layout, image, ext, csrc2_template_head, csrc2_template_body, "varn_c2.tpl",
                             csrc2_write_data, defs, subst, n);
  // Reached after success and failure alike, so the file that was begun is also ended, with ok
  // telling which case it is.
  return out_file_end(path, ok);
}

// Passes head and body separately with their placeholders intact, in the same order as csrc2_write
// does, together with the C comment marks for the help text.
int tpl_print_csrc2(FILE *stream) {
  return tpl_print_template(stream, "Template file for C-sourcecode-output\n(new format with initialized structures)\n",
                            "/*", " * ", " */", csrc2_template_head, csrc2_template_body);
}
