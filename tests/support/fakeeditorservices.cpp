/*
 * Holds the fake's out-of-line members: a settings store built on first use, and the
 * template-document calls, which act on the last entry of documents.
 */
#include "tests/support/fakeeditorservices.h"

#include "tests/support/kit.h"

FakeEditorServices::FakeEditorServices()
    : programSettings(SettingsStore::defaults())
{
}

FakeEditorServices::~FakeEditorServices() = default;

SettingsStore& FakeEditorServices::store()
{
    // Built only when first asked for, so tests that never touch settings create no registry file;
    // m_registry is made first because m_store is built from it.
    if (!m_store) {
        m_registry = std::make_unique<RegistryStore>(QStringLiteral("kestrune"), Kit::registryPath());
        m_store = std::make_unique<SettingsStore>(*m_registry);
    }
    return *m_store;
}

void FakeEditorServices::newDocumentFrom(const QString& templatePath)
{
    documents.append({templatePath, {}, false, 0, 0});
    // Clearing path makes the new document untitled, so a saveDocument call without saveAnswer
    // reports it unsaved.
    path.clear();
}

void FakeEditorServices::fillTemplateFields()
{
    if (documents.isEmpty())
        return;
    ++documents.last().fills;
    documents.last().modified = false;
}

void FakeEditorServices::markDocumentModified()
{
    if (!documents.isEmpty())
        documents.last().modified = true;
}
