<?php
// Dane po³¹czenia z serwerem MySQL: uzupe³nij je przed u¿yciem.
$polaczenie = mysqli_connect('localhost', 'uzytkownik', '', 'baza');
if (!$polaczenie) {
    die('Brak po³¹czenia z baz¹ danych: ' . mysqli_connect_error());
}
?>
