#pragma once
// How a caller outside the palette learns the end of an exchange it started:
// told once, after the engine has finished ending it (port closed or kept,
// buttons back, progress hidden), so that a window showing the outcome in a
// modal box never holds the exchange or the port open meanwhile.
#include <QString>
#include <functional>

class TransmitEngine;

namespace linktools {

// `done` runs once for exchange `id` of `engine`: at once (from the event
// loop) when it has ended already, as a refused command has, otherwise when
// it ends. It does not run when the engine is destroyed first. A failure the
// palette has told in a box of its own already (the port would not open)
// comes with an empty message: the caller notes it, without a second box.
void WhenExchangeEnds(TransmitEngine& engine, quint64 id,
                      std::function<void(bool ok, const QString& message)> done);

}  // namespace linktools
