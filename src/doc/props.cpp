#include "doc/props.h"

#include <cstring>
#include <vector>

#include "doc/document.h"

// Most items carry no properties: a vector per item costs its header only.
static std::vector<prop_t> objprops[MAXMAPS][MAXOBJECTS];
static std::vector<prop_t> linkprops[MAXMAPS][MAXLINKS];

static std::vector<prop_t> *propsof(int mapnum, int kind, int index)
{
    if (mapnum < 0 || mapnum >= MAXMAPS || index < 0)
        return nullptr;
    if (kind == T_OBJECT && index < MAXOBJECTS)
        return &objprops[mapnum][index];
    if (kind == T_LINK && index < MAXLINKS)
        return &linkprops[mapnum][index];
    return nullptr;
}

int ispropname(const char *name)
{
    size_t n = strnlen(name, PROPNAMELEN);
    if (n == 0 || n >= PROPNAMELEN)
        return FALSE;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = name[i];
        int ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

int ispropvalue(const char *value)
{
    size_t n = strnlen(value, PROPVALUELEN);
    if (n >= PROPVALUELEN)
        return FALSE;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = value[i];
        if (c < 32 || c == 127)
            return FALSE;
    }
    return TRUE;
}

int propcount(int mapnum, int kind, int index)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    return p ? (int)p->size() : 0;
}

const prop_t *propat(int mapnum, int kind, int index, int i)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    if (!p || i < 0 || i >= (int)p->size())
        return nullptr;
    return &(*p)[i];
}

const char *getprop(int mapnum, int kind, int index, const char *name)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    if (!p)
        return nullptr;
    for (const prop_t &q : *p)
        if (strcmp(q.name, name) == 0)
            return q.value;
    return nullptr;
}

int setprop(int mapnum, int kind, int index, const char *name, const char *value)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    if (!p || !ispropname(name) || !ispropvalue(value))
        return -1;
    for (prop_t &q : *p)
        if (strcmp(q.name, name) == 0) {
            strcpy(q.value, value);
            return 0;
        }
    if ((int)p->size() >= MAXPROPS)
        return -1;
    prop_t q;
    strcpy(q.name, name);
    strcpy(q.value, value);
    p->push_back(q);
    return 0;
}

int delprop(int mapnum, int kind, int index, const char *name)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    if (!p)
        return -1;
    for (size_t i = 0; i < p->size(); i++)
        if (strcmp((*p)[i].name, name) == 0) {
            p->erase(p->begin() + i);
            return 0;
        }
    return -1;
}

void clearitemprops(int mapnum, int kind, int index)
{
    std::vector<prop_t> *p = propsof(mapnum, kind, index);
    if (p)
        p->clear();
}

void clearmapprops(int mapnum)
{
    if (mapnum < 0 || mapnum >= MAXMAPS)
        return;
    for (int i = 0; i < MAXOBJECTS; i++)
        objprops[mapnum][i].clear();
    for (int i = 0; i < MAXLINKS; i++)
        linkprops[mapnum][i].clear();
}

void clearallprops()
{
    for (int m = 0; m < MAXMAPS; m++)
        clearmapprops(m);
}

int anyprops()
{
    for (int m = 0; m < MAXMAPS; m++) {
        for (int i = 0; i < MAXOBJECTS; i++)
            if (!objprops[m][i].empty())
                return TRUE;
        for (int i = 0; i < MAXLINKS; i++)
            if (!linkprops[m][i].empty())
                return TRUE;
    }
    return FALSE;
}

const char *itemname(int mapnum, int kind, int index)
{
    const char *name = getprop(mapnum, kind, index, "name");
    if (name || kind != T_OBJECT || mapnum < 0 || mapnum >= MAXMAPS)
        return name;
    const map_t &m = map[mapnum];
    for (int i = 0; i < m.numtext && i < MAXTEXT; i++)
        if (m.textob[i].anchor == index && m.textob[i].text[0])
            return m.textob[i].text;
    return nullptr;
}
