#pragma once
// What the orders register beyond their windows on hfd::Venster
// (core/hoofdvenster/vensteropdrachten.h, docs/vensters.md): the processing
// window of an auction invoice, which no command opens but the reader opens
// by its class name once a file has been read.

namespace orders {

void registerWindows();

} // namespace orders
