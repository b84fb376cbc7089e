/* C interface of the component rdnZELSAP, for hosts in other languages.
 *
 * A host creates the object, calls an entry method with its call parameters
 * as an array of tagged values (at most 101, index 0 first), and releases the
 * object. Every call returns 0 on success or the number of the error; the
 * error's German text is then available from rdnzelsap_last_error until the
 * next call on the same object. Texts are UTF-8. Single-threaded: all calls
 * of one object come from the host's thread. */
#ifndef RDNZELSAP_C_H
#define RDNZELSAP_C_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rdnzelsap rdnzelsap;

/* Kinds of a call parameter; the field of rdnzelsap_value that holds it. */
enum rdnzelsap_kind {
    RDNZELSAP_EMPTY = 0,
    RDNZELSAP_NULL = 1,
    RDNZELSAP_BOOLEAN = 2,       /* integer: 0 false, anything else true */
    RDNZELSAP_BYTE = 3,          /* integer: 0..255 */
    RDNZELSAP_INTEGER = 4,       /* integer: 16-bit */
    RDNZELSAP_LONG = 5,          /* integer: 32-bit */
    RDNZELSAP_CURRENCY = 6,      /* integer: ten-thousandths (12.5 is 125000) */
    RDNZELSAP_DATE = 7,          /* integer: serial day, 0 = 30.12.1899 */
    RDNZELSAP_DOUBLE = 8,        /* number */
    RDNZELSAP_STRING = 9,        /* text, UTF-8, zero-terminated */
    RDNZELSAP_INTEGER_ARRAY = 10 /* array of array_length 16-bit integers */
};

typedef struct rdnzelsap_value {
    int32_t kind; /* an rdnzelsap_kind */
    int64_t integer;
    double number;
    const char* text;
    const int16_t* array;
    size_t array_length;
} rdnzelsap_value;

/* The two export forms. */
enum rdnzelsap_form { RDNZELSAP_FORM_ZELSAP = 0, RDNZELSAP_FORM_BESAP = 1 };

/* How the host shows the forms, if it shows them itself. show_modal returns
 * when the form has been closed, with 0 or an error number; the other
 * callbacks may be NULL. */
typedef struct rdnzelsap_forms {
    void* user;
    int32_t (*show_modal)(void* user, int32_t form);
    void (*show)(void* user, int32_t form);
    void (*hide)(void* user, int32_t form);
    void (*unload)(void* user, int32_t form);
} rdnzelsap_forms;

/* Creates the component. The callbacks are copied. With NULL, or without
 * show_modal, the component shows its own windows (Qt) on the calling
 * thread: a host without a QApplication gets one for as long as a form is
 * open, and without a display an entry call fails with error 429 after
 * checking its parameters. Returns NULL only when memory runs out. */
rdnzelsap* rdnzelsap_create(const rdnzelsap_forms* forms);

/* ZELSAP_Aufruf and BeSAP_Aufruf with the host's call parameters. */
int32_t rdnzelsap_zelsap_aufruf(rdnzelsap* object, const rdnzelsap_value* parameters, size_t count);
int32_t rdnzelsap_besap_aufruf(rdnzelsap* object, const rdnzelsap_value* parameters, size_t count);
int32_t rdnzelsap_einblenden(rdnzelsap* object);
int32_t rdnzelsap_ausblenden(rdnzelsap* object);

/* Text of the last error of this object; "" after a successful call. Valid
 * until the next call on the object. */
const char* rdnzelsap_last_error(const rdnzelsap* object);

/* Releases the object (unloading the object-range form). NULL is allowed. */
void rdnzelsap_release(rdnzelsap* object);

#ifdef __cplusplus
}
#endif

#endif
