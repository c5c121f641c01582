// Stronicowanie wyniku zapytania $query: $show_ile rekordów na stronê,
// ka¿dy rekord wed³ug wzoru $rowek, w którym ||rzad|pole|| oznacza
// wartoœæ pola. Numer strony przychodzi w adresie jako ?strona=N.
$strona = isset($_GET['strona']) ? intval($_GET['strona']) : 0;
if ($strona < 0) {
    $strona = 0;
}
$show_ile = max(1, intval($show_ile));
$wszystkie = mysql_query($query);
$ile_rekordow = $wszystkie ? mysql_num_rows($wszystkie) : 0;
$ile_stron = max(1, (int)ceil($ile_rekordow / $show_ile));
if ($strona >= $ile_stron) {
    $strona = $ile_stron - 1;
}
$wynik = mysql_query($query . " LIMIT " . ($strona * $show_ile) . ", " . $show_ile);
if (!$wynik) {
    echo "<P>B³¹d zapytania: " . htmlspecialchars(mysql_error()) . "</P>";
} else {
    while ($rzad = mysql_fetch_assoc($wynik)) {
        $linia = $rowek;
        foreach ($rzad as $pole => $wartosc) {
            $linia = str_replace("||rzad|" . $pole . "||", htmlspecialchars((string)$wartosc), $linia);
        }
        echo $linia;
    }
    mysql_free_result($wynik);
}
echo "<P>";
if ($strona > 0) {
    echo "<A HREF=\"" . htmlspecialchars($file_url) . "?strona=" . ($strona - 1) . "\">&lt;&lt; poprzednia</A> ";
}
echo "Strona " . ($strona + 1) . " z " . $ile_stron;
if ($strona + 1 < $ile_stron) {
    echo " <A HREF=\"" . htmlspecialchars($file_url) . "?strona=" . ($strona + 1) . "\">nastêpna &gt;&gt;</A>";
}
echo "</P>";
?>
