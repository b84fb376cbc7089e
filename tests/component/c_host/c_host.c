/* A host written in C that shows no forms itself: it loads the component's
 * shared library at run time, calls the entry methods with the 101 call
 * parameters and leaves the windows to the component.
 *
 *   c_host LIBRDPZELSAP SCHLIESSEN_HOOK CLIENT_DB
 *
 * The close hook, loaded first, closes every window the component opens
 * and tells which it saw. Exit status 0 when everything was as expected. */
#include "abi/rdnzelsap_c.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int error = 0;

static void expect(int condition, const char* was)
{
    if (!condition) {
        fprintf(stderr, "FEHLER: %s\n", was);
        error = 1;
    }
}

/* dlsym gives an object pointer; a function pointer is copied out of it. */
static void fetch(void* library, const char* name, void* target, size_t size)
{
    void* symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "%s fehlt: %s\n", name, dlerror());
        error = 1;
    }
    memcpy(target, &symbol, size);
}

#define FETCH(library, name, target) fetch(library, name, &(target), sizeof(target))

struct Component {
    rdnzelsap* (*create)(const rdnzelsap_forms*);
    int32_t (*zelsap_aufruf)(rdnzelsap*, const rdnzelsap_value*, size_t);
    int32_t (*besap_aufruf)(rdnzelsap*, const rdnzelsap_value*, size_t);
    int32_t (*einblenden)(rdnzelsap*);
    int32_t (*ausblenden)(rdnzelsap*);
    const char* (*last_error)(const rdnzelsap*);
    void (*release)(rdnzelsap*);
};

struct Tick {
    const char* (*seen)(void);
    int (*applications)(void);
    int (*alive)(void);
};

static void fillParameter(rdnzelsap_value* p, const char* db)
{
    memset(p, 0, 101 * sizeof *p);
    p[0].kind = RDNZELSAP_STRING;
    p[0].text = db;
    p[2].kind = RDNZELSAP_BYTE;
    p[4].kind = RDNZELSAP_STRING;
    p[4].text = "Access 2000;";
    p[5].kind = RDNZELSAP_DATE;
    p[5].integer = 38442; /* 31.03.2005 */
    p[53].kind = RDNZELSAP_LONG;
    p[53].integer = 1;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "Aufruf: c_host LIBRDPZELSAP SCHLIESSEN_HOOK CLIENT_DB\n");
        return 2;
    }
    void* tick = dlopen(argv[2], RTLD_NOW | RTLD_GLOBAL);
    void* library = tick ? dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) : NULL;
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    struct Component k;
    struct Tick h;
    FETCH(library, "rdnzelsap_create", k.create);
    FETCH(library, "rdnzelsap_zelsap_aufruf", k.zelsap_aufruf);
    FETCH(library, "rdnzelsap_besap_aufruf", k.besap_aufruf);
    FETCH(library, "rdnzelsap_einblenden", k.einblenden);
    FETCH(library, "rdnzelsap_ausblenden", k.ausblenden);
    FETCH(library, "rdnzelsap_last_error", k.last_error);
    FETCH(library, "rdnzelsap_release", k.release);
    FETCH(tick, "window_seen", h.seen);
    FETCH(tick, "applications_made", h.applications);
    FETCH(tick, "application_alive", h.alive);
    if (error)
        return 1;

    rdnzelsap* component = k.create(NULL);
    expect(component != NULL, "rdnzelsap_create ohne Formular-Rückrufe");
    rdnzelsap_value p[101];

    /* Element 5 missing: the call fails before any window. */
    fillParameter(p, argv[3]);
    p[5].kind = RDNZELSAP_EMPTY;
    expect(k.zelsap_aufruf(component, p, 101) == 9, "ohne Element 5: Fehler 9");
    expect(strstr(k.last_error(component), "Aufrufparameter 5") != NULL, "ohne Element 5: der Text nennt es");
    expect(h.applications() == 0 && h.seen()[0] == '\0', "ohne Element 5: kein Fenster");

    /* Without a display the call fails; Qt must not end the host. */
    const char* platform = getenv("QT_QPA_PLATFORM");
    char remembered[64];
    snprintf(remembered, sizeof remembered, "%s", platform ? platform : "offscreen");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    fillParameter(p, argv[3]);
    expect(k.zelsap_aufruf(component, p, 101) == 429, "ohne Bildschirm: Fehler 429");
    expect(strstr(k.last_error(component), "kein Bildschirm") != NULL, "ohne Bildschirm: der Text sagt es");
    expect(h.applications() == 0, "ohne Bildschirm: keine Anwendung");
    setenv("QT_QPA_PLATFORM", remembered, 1);

    /* Each entry opens its form in an application of its own. */
    const int32_t zelsap = k.zelsap_aufruf(component, p, 101);
    fprintf(stderr, "ZELSAP_Aufruf: %d %s\n", zelsap, k.last_error(component));
    expect(zelsap == 0, "ZELSAP_Aufruf gibt 0 zurück");
    expect(strcmp(h.seen(), "frmZELSAP \"SAP Export\"\n") == 0, "ZELSAP_Aufruf zeigt frmZELSAP");
    expect(h.applications() == 1 && !h.alive(), "eine Anwendung für den Aufruf, danach keine");

    const int32_t besap = k.besap_aufruf(component, p, 101);
    fprintf(stderr, "BeSAP_Aufruf: %d %s\n", besap, k.last_error(component));
    expect(besap == 0, "BeSAP_Aufruf gibt 0 zurück");
    expect(strstr(h.seen(), "\nfrmBeSAP \"") != NULL, "BeSAP_Aufruf zeigt frmBeSAP");
    expect(h.applications() == 2 && !h.alive(), "eine neue Anwendung für den zweiten Aufruf");
    /* einblenden shows the form without a call: its application lives
     * until the form is unloaded with the component. */
    expect(k.einblenden(component) == 0 && h.alive(), "einblenden macht eine Anwendung für das Formular");
    expect(k.ausblenden(component) == 0 && h.alive(), "ausblenden lässt das Formular geladen");
    k.release(component);
    expect(!h.alive(), "mit der Komponente endet ihre Anwendung");
    fprintf(stderr, "Fenster:\n%s", h.seen());
    return error;
}
