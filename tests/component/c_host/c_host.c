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

static int fehler = 0;

static void expect(int bedingung, const char* was)
{
    if (!bedingung) {
        fprintf(stderr, "FEHLER: %s\n", was);
        fehler = 1;
    }
}

/* dlsym gives an object pointer; a function pointer is copied out of it. */
static void fetch(void* bibliothek, const char* name, void* ziel, size_t groesse)
{
    void* symbol = dlsym(bibliothek, name);
    if (!symbol) {
        fprintf(stderr, "%s fehlt: %s\n", name, dlerror());
        fehler = 1;
    }
    memcpy(ziel, &symbol, groesse);
}

#define FETCH(bibliothek, name, ziel) fetch(bibliothek, name, &(ziel), sizeof(ziel))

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
    const char* (*gesehen)(void);
    int (*anwendungen)(void);
    int (*lebt)(void);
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
    void* haken = dlopen(argv[2], RTLD_NOW | RTLD_GLOBAL);
    void* bibliothek = haken ? dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) : NULL;
    if (!bibliothek) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    struct Component k;
    struct Tick h;
    FETCH(bibliothek, "rdnzelsap_create", k.create);
    FETCH(bibliothek, "rdnzelsap_zelsap_aufruf", k.zelsap_aufruf);
    FETCH(bibliothek, "rdnzelsap_besap_aufruf", k.besap_aufruf);
    FETCH(bibliothek, "rdnzelsap_einblenden", k.einblenden);
    FETCH(bibliothek, "rdnzelsap_ausblenden", k.ausblenden);
    FETCH(bibliothek, "rdnzelsap_last_error", k.last_error);
    FETCH(bibliothek, "rdnzelsap_release", k.release);
    FETCH(haken, "window_seen", h.gesehen);
    FETCH(haken, "applications_made", h.anwendungen);
    FETCH(haken, "application_alive", h.lebt);
    if (fehler)
        return 1;

    rdnzelsap* komponente = k.create(NULL);
    expect(komponente != NULL, "rdnzelsap_create ohne Formular-Rückrufe");
    rdnzelsap_value p[101];

    /* Element 5 missing: the call fails before any window. */
    fillParameter(p, argv[3]);
    p[5].kind = RDNZELSAP_EMPTY;
    expect(k.zelsap_aufruf(komponente, p, 101) == 9, "ohne Element 5: Fehler 9");
    expect(strstr(k.last_error(komponente), "Aufrufparameter 5") != NULL, "ohne Element 5: der Text nennt es");
    expect(h.anwendungen() == 0 && h.gesehen()[0] == '\0', "ohne Element 5: kein Fenster");

    /* Without a display the call fails; Qt must not end the host. */
    const char* plattform = getenv("QT_QPA_PLATFORM");
    char gemerkt[64];
    snprintf(gemerkt, sizeof gemerkt, "%s", plattform ? plattform : "offscreen");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    fillParameter(p, argv[3]);
    expect(k.zelsap_aufruf(komponente, p, 101) == 429, "ohne Bildschirm: Fehler 429");
    expect(strstr(k.last_error(komponente), "kein Bildschirm") != NULL, "ohne Bildschirm: der Text sagt es");
    expect(h.anwendungen() == 0, "ohne Bildschirm: keine Anwendung");
    setenv("QT_QPA_PLATFORM", gemerkt, 1);

    /* Each entry opens its form in an application of its own. */
    const int32_t zelsap = k.zelsap_aufruf(komponente, p, 101);
    fprintf(stderr, "ZELSAP_Aufruf: %d %s\n", zelsap, k.last_error(komponente));
    expect(zelsap == 0, "ZELSAP_Aufruf gibt 0 zurück");
    expect(strcmp(h.gesehen(), "frmZELSAP \"SAP Export\"\n") == 0, "ZELSAP_Aufruf zeigt frmZELSAP");
    expect(h.anwendungen() == 1 && !h.lebt(), "eine Anwendung für den Aufruf, danach keine");

    const int32_t besap = k.besap_aufruf(komponente, p, 101);
    fprintf(stderr, "BeSAP_Aufruf: %d %s\n", besap, k.last_error(komponente));
    expect(besap == 0, "BeSAP_Aufruf gibt 0 zurück");
    expect(strstr(h.gesehen(), "\nfrmBeSAP \"") != NULL, "BeSAP_Aufruf zeigt frmBeSAP");
    expect(h.anwendungen() == 2 && !h.lebt(), "eine neue Anwendung für den zweiten Aufruf");
    /* einblenden shows the form without a call: its application lives
     * until the form is unloaded with the component. */
    expect(k.einblenden(komponente) == 0 && h.lebt(), "einblenden macht eine Anwendung für das Formular");
    expect(k.ausblenden(komponente) == 0 && h.lebt(), "ausblenden lässt das Formular geladen");
    k.release(komponente);
    expect(!h.lebt(), "mit der Komponente endet ihre Anwendung");
    fprintf(stderr, "Fenster:\n%s", h.gesehen());
    return fehler;
}
