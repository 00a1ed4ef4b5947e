/*
 * Maps raw 32-bit mt19937 draws onto ranges with plain arithmetic, so sequences match across
 * standard libraries.
 */
#include "DemoRandom.h"

#include <cmath>
#include <numeric>

int DemoRandom::between(int low, int high)
{
    const quint64 span = quint64(qint64(high) - low) + 1;
    // Computes low plus floor(x times span / 2^32); e.g. between(0, 99) with x = 2^31 gives 50.
    return int(low + qint64((quint64(m_engine()) * span) >> 32));
}

bool DemoRandom::chance(int percent)
{
    return between(0, 99) < percent;
}

double DemoRandom::real(double low, double high)
{
    return low + (high - low) * (double(m_engine()) / 4294967296.0);
}

double DemoRandom::oneDecimal(double low, double high)
{
    return std::round(real(low, high) * 10.0) / 10.0;
}

int DemoRandom::weighted(const QList<int> &weights)
{
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    int draw = between(0, total - 1);
    for (int i = 0; i < weights.size(); ++i) {
        if (draw < weights.at(i))
            return i;
        draw -= weights.at(i);
    }
    return int(weights.size()) - 1;
}
