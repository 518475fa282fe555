// Run-time class registry, CObject basics and class references in archives.
#include "platform/afx/CObject.h"

#include "platform/afx/CArchive.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Registered classes in registration order. Never destroyed: registrars in libraries unloaded
// at process exit may run after this file's static destructors.
struct ClassRegistry {
    std::mutex mutex;
    std::vector<CRuntimeClass*> classes;
};

ClassRegistry& Registry() {
    // A function-local static is built on first use, so a registrar in another file that runs
    // before this file's statics still finds the registry.
    static ClassRegistry* s_pRegistry = new ClassRegistry;
    return *s_pRegistry;
}

}  // namespace

// Schema 0xFFFF marks CObject as not serialisable; its null base ends every walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static AFX_CLASSINIT afxClassInit_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
    // A null class is neither added nor removed, so the registrar and its destructor stay in step.
    if (!m_pClass) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.classes.push_back(m_pClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
    if (!m_pClass) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // The search runs from the back, so the latest registration of this pointer is removed;
    // next(it).base() is the forward iterator to the same element.
    auto it = std::find(reg.classes.rbegin(), reg.classes.rend(), m_pClass);
    if (it != reg.classes.rend()) reg.classes.erase(std::next(it).base());
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Newest first: when two classes share a name, the one registered last is returned.
    for (auto it = reg.classes.rbegin(); it != reg.classes.rend(); ++it)
        if (std::strcmp((*it)->m_lpszClassName, lpszClassName) == 0) return *it;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    // The walk starts at this class itself, so a class counts as derived from itself; it follows
    // base links until the null base of CObject.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const {
    WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    // The schema and the length go out as two WORDs, followed by the name without its terminator;
    // Load reads them back in this order.
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    if (pwSchemaNum) *pwSchemaNum = wSchema;
    // Class names are short; a longer one means the archive is corrupt.
    char szClassName[64];
    // At most 63 bytes are accepted, leaving one byte for the terminator: nLen 64 returns nullptr,
    // as a short read does.
    if (nLen >= sizeof szClassName || ar.Read(szClassName, nLen) != nLen) return nullptr;
    szClassName[nLen] = '\0';
    return FromName(szClassName);
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const {
    // A class made with IMPLEMENT_SERIAL(C, B, 1) answers TRUE; one made with IMPLEMENT_DYNAMIC
    // answers FALSE.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive& ar) {}

void AfxDownCastFailed(const std::type_info& from, const std::type_info& to) {
    auto name = [](const std::type_info& t) {
        int status = 0;
        // When demangling fails, the raw type name is printed; free is given the result even when
        // it is null.
        char* plain = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
        std::string s = status == 0 && plain ? plain : t.name();
        std::free(plain);
        return s;
    };
    std::fprintf(stderr, "wrong downcast: an object of class %s taken as %s\n", name(from).c_str(), name(to).c_str());
    std::abort();
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    // A null object gives nullptr, as an object of another class does.
    return (pObject && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}
