/*
 * Holds the two process-wide hooks, the body editor factory and the draft flusher, that connect a
 * node page to editors registered elsewhere.
 */
#include "node_editor/page/node_body_editor.h"

namespace node_editor {

namespace {
// Created on first use, so registration does not depend on static initialisation order. Empty
// until registered: test it before calling.
NodeBodyEditorFactory& bodyFactorySlot() {
    static NodeBodyEditorFactory factory;
    return factory;
}
FlowDraftFlusher& flusherSlot() {
    static FlowDraftFlusher flusher;
    return flusher;
}
}  // namespace

void registerNodeBodyEditorFactory(NodeBodyEditorFactory factory) { bodyFactorySlot() = std::move(factory); }
const NodeBodyEditorFactory& nodeBodyEditorFactory() { return bodyFactorySlot(); }
void registerFlowDraftFlusher(FlowDraftFlusher flusher) { flusherSlot() = std::move(flusher); }
const FlowDraftFlusher& flowDraftFlusher() { return flusherSlot(); }

}  // namespace node_editor
