#pragma once

#include <QList>
#include <QtGlobal>

#include <random>

// The one random source of the demo. std::mt19937 yields the same sequence everywhere; the
// standard distributions do not (their algorithms differ between libraries), so the ranges are
// mapped here by plain arithmetic.
class DemoRandom {
public:
    explicit DemoRandom(quint32 seed) : m_engine(seed) {}

    int between(int low, int high);         // low..high inclusive
    bool chance(int percent);               // true in `percent` of 100 draws
    double real(double low, double high);   // uniform in [low, high)
    double oneDecimal(double low, double high); // uniform, rounded to one decimal

    template <typename T>
    const T &pick(const QList<T> &items) { return items.at(between(0, int(items.size()) - 1)); }

    // An index of `weights` drawn in proportion to its weight.
    int weighted(const QList<int> &weights);

private:
    std::mt19937 m_engine;
};
