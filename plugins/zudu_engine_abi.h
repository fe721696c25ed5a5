#ifndef ZUDU_ENGINE_ABI_H
#define ZUDU_ENGINE_ABI_H

/*
 * The engine plug-in interface, shared by the program and every plug-in library.
 *
 * A plug-in is the shared library "Trans" + engine name + ".so" in the program folder. It exports
 * one function, TransClass, which returns its engine class: a table of the engine's operations.
 * The program creates one engine object through the class, fills the object's input fields, asks
 * it whether it serves the language pair, calls Translate or LookUp, and takes the answer out.
 *
 * Rules of the boundary (plain C, so that any compiler and language can implement a plug-in):
 * - Strings cross as UTF-16 code units with an explicit length; they need not end in a NUL.
 *   Strings the program hands over stay valid for the duration of the call they are used in
 *   (input fields: until the program changes them or destroys the object). Strings the plug-in
 *   hands to a callback are copied by the program before the callback returns.
 * - Results (the answer text, dictionary senses, corpus hits) are handed to callbacks that the
 *   program provides in the object's `host` field, so no list or object of either side is owned
 *   by the other.
 * - Nothing is thrown across the boundary. An operation reports failure by returning a non-zero
 *   code after handing its message to host->set_error; the program raises that as the error of
 *   the engine call.
 * - The program may call one engine object from one thread at a time, and different objects of
 *   the same library from different threads at once.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the layout of anything below changes; the program refuses other versions. */
#define ZUDU_ENGINE_ABI_VERSION 1

/* Result codes of the operations. Any other non-zero value is an engine-defined failure. */
#define ZUDU_ENGINE_OK 0
#define ZUDU_ENGINE_FAILED 1
/* The engine lacks a setting or a server it needs (no key, no server where the settings point);
 * the message says which, in the reader's words. The program tells the reader once and then only
 * logs it, until the engine's message changes or the engine works again. */
#define ZUDU_ENGINE_NOT_SET_UP 2

typedef uint16_t ZuduUnit; /* one UTF-16 code unit */

typedef struct ZuduText {
    const ZuduUnit* units; /* may be NULL when length is 0 */
    size_t length;
} ZuduText;

/* The callbacks through which an engine hands back its results. `context` is the program's and
 * must be passed back unchanged. */
typedef struct ZuduEngineHost {
    void* context;

    /* Translate: replaces the answer text (the last call wins). */
    void (*set_answer)(void* context, ZuduText answer);

    /* LookUp: appends a section (TMeanSec: query, part of speech, number) to FMeanSecs... */
    void (*add_mean_section)(void* context, ZuduText query, ZuduText part_of_speech,
                             int32_t number);
    /* ...and a sense (TWordMeanRec, fields in order) to the last section appended; a sense
     * without a section first is ignored. */
    void (*add_word_mean)(void* context, ZuduText sense_text, ZuduText extra_line, ZuduText spare,
                          ZuduText sense_key, int32_t spare_number);

    /* Translate of the enterprise corpus: appends a hit (TQiyeResultRec) to FQiyeResults. The
     * thirteen fields in order: query, kind, source sentence, target sentence, match rate,
     * industry, author, date, term source, term target, term industry, term author, term date. */
    void (*add_qiye_result)(void* context, const ZuduText fields[13]);

    /* The message of the failure the operation is about to return. */
    void (*set_error)(void* context, ZuduText message);
} ZuduEngineHost;

/* The part of every engine object that the program reads and writes. A plug-in allocates its
 * objects with this structure first and its own data after it. `create` returns the object with
 * every field below zeroed except engine_class. */
typedef struct ZuduEngineObject {
    const struct ZuduEngineClass* engine_class;

    /* Inputs, written by the program before SupportsPair. */
    ZuduText session_id;  /* FSessionId: local dictionary server session; translation calls only */
    ZuduText engine_name; /* FEngineName: library base name ("TransGoogle"); empty for LookUp */
    int32_t src_lcid;     /* FSrcLcid: source language, a Windows LCID */
    int32_t tar_lcid;     /* FTarLcid: target language */
    ZuduText text;        /* FText: the text to translate or look up */

    /* Outputs (FMeanSecs, FQiyeResults and the answer) go through these callbacks. */
    const ZuduEngineHost* host;
} ZuduEngineObject;

/* What Translate is handed besides the object: the reserved argument (always NULL), and the
 * call's own connection to the local database and the query on it, both program objects that
 * are opaque to the plug-in and live for the duration of the call. */
typedef struct ZuduTranslateArgs {
    void* reserved;
    void* database;
    void* query;
} ZuduTranslateArgs;

/* The engine class: the operations in the order the program calls them. */
typedef struct ZuduEngineClass {
    uint32_t abi_version; /* ZUDU_ENGINE_ABI_VERSION */
    uint32_t struct_size; /* sizeof(ZuduEngineClass) */

    /* A new object, or NULL when none could be made. */
    ZuduEngineObject* (*create)(void);

    /* Translates object->text; the answer goes to host->set_answer (the enterprise corpus hands
     * its hits to host->add_qiye_result instead). */
    int32_t (*translate)(ZuduEngineObject* object, const ZuduTranslateArgs* args);

    /* Looks object->text up; the senses go to host->add_mean_section / add_word_mean. */
    int32_t (*look_up)(ZuduEngineObject* object);

    /* Stores 1 in *supported when the engine serves the pair, else 0. */
    int32_t (*supports_pair)(ZuduEngineObject* object, int32_t src_lcid, int32_t tar_lcid,
                             int32_t* supported);

    void (*destroy)(ZuduEngineObject* object);
} ZuduEngineClass;

/* The one export of every plug-in. */
typedef const ZuduEngineClass* (*ZuduTransClassFunction)(void);
#define ZUDU_TRANS_CLASS_SYMBOL "TransClass"

#ifdef __cplusplus
}
#endif

#endif /* ZUDU_ENGINE_ABI_H */
